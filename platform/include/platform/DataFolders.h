#pragma once

#include <QString>
#include <QStringList>

// Where a program keeps its data: a per-user writable folder (the "program
// folder" of the original design) seeded on first start from the read-only
// installed data folder <prefix>/share/<program>.
namespace DataFolders {

// <directory of the executable>/../share/<program>
QString installedDataFolder(const QString& program);

// $XDG_DATA_HOME/<program>/ (default ~/.local/share/<program>/), ending in "/".
QString userDataFolder(const QString& program);

// Copies every file and folder of `from` that `to` lacks (existing user files
// are never overwritten). Creates `to`. False with *error on failure.
bool seed(const QString& from, const QString& to, QString* error = nullptr);

// Adds a trailing slash when the path lacks one ("/" stays "/").
QString withTrailingSlash(const QString& path);

} // namespace DataFolders
