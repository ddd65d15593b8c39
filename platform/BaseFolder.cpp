// SPDX-License-Identifier: MIT
#include "platform/BaseFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/PrivateFiles.h"

namespace {

QString WithoutTrailingSeparator(const QString& path) {
    QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (clean.size() > 1 && clean.endsWith(u'/')) {
        clean.chop(1);
    }
    return clean;
}

// The user's data home, made when it is missing.
QString UserDataHome() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !path.isEmpty() && MakePrivatePath(path) ? path : QString();
}

}  // namespace

QString GetBaseFolderPath() {
    const QString configured = qEnvironmentVariable("LUMISCA_BASE_DIR");
    const QString path = configured.isEmpty() ? UserDataHome() : configured;
    return path.isEmpty() ? QString() : WithoutTrailingSeparator(path);
}

QString GetBaseFolderFile(const QString& relativeName) {
    const QString base = GetBaseFolderPath();
    return base.isEmpty() ? QString() : base + ToHostRelativePath(relativeName);
}

QString GetWorkFolderPath() {
    return GetBaseFolderFile(QString::fromUtf16(kWorkFolderName));
}

QString GetPictureFolderPath() {
    return GetBaseFolderFile(QString::fromUtf16(kPictureFolderName));
}

QString ToHostRelativePath(const QString& relativeName) {
    QString path = relativeName;
    path.replace(u'\\', u'/');
    return path;
}
