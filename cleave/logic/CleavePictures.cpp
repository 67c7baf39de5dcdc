/*
 * Copies the pictures numbered kFirst to kLast between the program's resources and a data folder:
 * unpack writes each one to the path that path() gives, complete checks that all of them exist
 * there, and deleteUnpacked removes them again.
 */
#include "logic/CleavePictures.h"

#include <QFile>

namespace CleavePictures {

QString path(const QString& appFolder, int id) {
    return appFolder + QStringLiteral("%1.jpg").arg(id);
}

bool unpack(const QString& appFolder, const QString& resourceRoot) {
    for (int id = kFirst; id <= kLast; ++id) {
        // With the default root, picture 101 is read from ":/cleave/jpg/101.jpg".
        QFile resource(resourceRoot + QStringLiteral("/jpg/%1.jpg").arg(id));
        if (!resource.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = resource.readAll();
        QFile out(path(appFolder, id));
        // Truncate keeps a longer old file from leaving a tail; a failed open, a short write or a
        // failed flush stops at once, leaving earlier pictures written.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size() || !out.flush())
            return false;
    }
    return true;
}

bool complete(const QString& appFolder) {
    for (int id = kFirst; id <= kLast; ++id) {
        if (!QFile::exists(path(appFolder, id)))
            return false;
    }
    return true;
}

void deleteUnpacked(const QString& appFolder) {
    // A picture that is absent, or that cannot be removed, is passed over without a report.
    for (int id = kFirst; id <= kLast; ++id)
        QFile::remove(path(appFolder, id));
}

} // namespace CleavePictures
