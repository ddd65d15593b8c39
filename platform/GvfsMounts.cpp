// SPDX-License-Identifier: MIT
#include "platform/GvfsMounts.h"

#include <QProcess>

#include "platform/ShareMatch.h"

namespace {

constexpr int kListTimeoutMs = 3000;

}  // namespace

QStringList ParseDeviceGvfsUris(QStringView listing, QStringView address) {
    QStringList uris;
    for (QStringView line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (!line.startsWith(u"Mount(") || !line.contains(u"): ")) {
            continue;
        }
        const qsizetype arrow = line.lastIndexOf(u" -> ");
        if (arrow < 0) {
            continue;
        }
        const QStringView uri = line.mid(arrow + 4).trimmed();
        if (IsDeviceSmbUri(uri, address) && !uris.contains(uri)) {
            uris.append(uri.toString());
        }
    }
    return uris;
}

QStringList ListDeviceGvfsUris(const QString& address) {
    QProcess gio;
    gio.setProcessChannelMode(QProcess::SeparateChannels);
    gio.start(QStringLiteral("gio"), {QStringLiteral("mount"), QStringLiteral("-l")},
              QIODevice::ReadOnly);
    if (!gio.waitForFinished(kListTimeoutMs)) {
        gio.kill();
        gio.waitForFinished(kListTimeoutMs);
        return {};
    }
    if (gio.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return ParseDeviceGvfsUris(QString::fromLocal8Bit(gio.readAllStandardOutput()), address);
}
