#include "platform/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace DataFolders {

QString installedDataFolder(const QString& program) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                           program);
}

QString userDataFolder(const QString& program) {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return withTrailingSlash(QDir::cleanPath(base + QLatin1Char('/') + program));
}

QString withTrailingSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool seed(const QString& from, const QString& to, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QDir().mkpath(to))
        return fail(QStringLiteral("cannot create %1").arg(to));
    const QDir source(from);
    if (!source.exists())
        return true;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return fail(QStringLiteral("cannot create %1").arg(target));
        } else if (!QFileInfo::exists(target)) {
            if (!QFile::copy(path, target))
                return fail(QStringLiteral("cannot copy %1 to %2").arg(path, target));
            // Installed files are read-only; the user's copies must be writable.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner |
                                              QFile::ReadOwner);
        }
    }
    return true;
}

} // namespace DataFolders
