// SPDX-License-Identifier: MIT
#include "resources/EmbeddedResources.h"

#include <QFile>

namespace {

// Type names are plain words; anything else could reach outside the type's folder.
bool IsTypeName(const QString& type) {
    if (type.isEmpty()) {
        return false;
    }
    for (const QChar c : type) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QByteArray> LoadEmbeddedResource(uint16_t resourceId, const QString& resourceType) {
    if (!IsTypeName(resourceType)) {
        return std::nullopt;
    }
    QFile resource(QStringLiteral(":/%1/%2").arg(resourceType).arg(resourceId));
    if (!resource.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return resource.readAll();
}
