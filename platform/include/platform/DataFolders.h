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
// are never overwritten). Creates `to` as makePrivateFolder() does. False with
// *error on failure.
bool seed(const QString& from, const QString& to, QString* error = nullptr);

// Copies one installed file to `to`, which must not exist yet; the copy is
// readable and writable by its owner.
bool copyInstalledFile(const QString& from, const QString& to, QString* error = nullptr);

// Creates the folder when it is missing (its parents as usual) with mode
// 0700: the user's data is nobody else's business. An existing folder keeps
// its mode. False when it cannot be created.
bool makePrivateFolder(const QString& path);

// Whether nobody but this user can put files into the folder: it is a
// folder, it belongs to this user, and neither group nor others may write.
bool isPrivateFolder(const QString& path);

// Adds a trailing slash when the path lacks one ("/" stays "/").
QString withTrailingSlash(const QString& path);

} // namespace DataFolders
