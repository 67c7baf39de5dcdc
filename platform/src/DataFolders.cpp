/*
 * Finds a program's installed and per-user data folders and fills the user's folder from the
 * installed one. seed() creates the user's folder readable only by its owner. It then copies each
 * installed file the user lacks, so files the user already has stay as they are.
 */
#include "platform/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace DataFolders {

QString installedDataFolder(const QString& program) {
    // Example: a program in /usr/bin gets /usr/share/<program>. Unlike userDataFolder's result,
    // this path has no trailing slash.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                           program);
}

QString userDataFolder(const QString& program) {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return withTrailingSlash(QDir::cleanPath(base + QLatin1Char('/') + program));
}

QString withTrailingSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool makePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // An existing folder counts as success whatever its permissions. Only a newly made last folder
    // gets owner-only rights; the parents mkpath creates get default ones.
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    return QDir().mkpath(parent) &&
           QDir().mkdir(clean, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool isPrivateFolder(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // stat follows symbolic links. The folder must belong to the effective user and be writable by
    // neither the group nor other users.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool copyInstalledFile(const QString& from, const QString& to, QString* error) {
    if (!QFile::copy(from, to)) {
        if (error)
            *error = QStringLiteral("无法把“%1”复制到“%2”").arg(from, to);
        return false;
    }
    // Installed files are read-only; the user's copies must be writable.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}

bool seed(const QString& from, const QString& to, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!makePrivateFolder(to))
        return fail(QStringLiteral("无法创建文件夹“%1”").arg(to));
    const QDir source(from);
    // A missing installed folder means there is nothing to copy, not a failure; the user's folder
    // has already been made.
    if (!source.exists())
        return true;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return fail(QStringLiteral("无法创建文件夹“%1”").arg(target));
        } else if (!QFileInfo::exists(target) && !copyInstalledFile(path, target, error)) {
            return false;
        }
    }
    return true;
}

} // namespace DataFolders
