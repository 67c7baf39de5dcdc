#pragma once

#include <QString>

// The three pictures the windows show (101 background, 102 and 103 button
// faces), unpacked from the program's resources into the data folder at
// start-up and deleted again on a confirmed exit.
namespace CleavePictures {

inline constexpr int kFirst = 101;
inline constexpr int kLast = 103;

// AppFolder + "<id>.jpg"
QString path(const QString& appFolder, int id);

// Writes every picture from resourceRoot ("/<root>/jpg/<id>.jpg"); false on
// the first one that cannot be written.
bool unpack(const QString& appFolder, const QString& resourceRoot = QStringLiteral(":/cleave"));

// Whether all three are in the folder.
bool complete(const QString& appFolder);

// Deletes the three pictures, and nothing else the folder holds.
void deleteUnpacked(const QString& appFolder);

} // namespace CleavePictures
