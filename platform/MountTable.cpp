// SPDX-License-Identifier: MIT
#include "platform/MountTable.h"

#include <QFile>

#include "platform/ShareMatch.h"

namespace {

bool IsSmbFileSystem(QStringView type) {
    return type == u"cifs" || type == u"smb3";
}

bool IsOctalDigit(QChar c) {
    return c >= u'0' && c <= u'7';
}

}  // namespace

QString UnescapeMountField(QStringView field) {
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const bool escape = field[i] == u'\\' && i + 3 < field.size() &&
                            IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2]) &&
                            IsOctalDigit(field[i + 3]);
        if (!escape) {
            out.append(field[i]);
            continue;
        }
        const int code = (field[i + 1].unicode() - u'0') * 64 +
                         (field[i + 2].unicode() - u'0') * 8 + (field[i + 3].unicode() - u'0');
        out.append(QChar(code));
        i += 3;
    }
    return out;
}

QStringList ParseDeviceMountPoints(QStringView mountInfo, QStringView address) {
    QStringList points;
    for (QStringView line : mountInfo.split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(u' ', Qt::SkipEmptyParts);
        // id parent dev root mountpoint options [optional...] - type source superoptions
        const qsizetype dash = fields.indexOf(u"-");
        if (fields.size() < 6 || dash < 6 || dash + 2 >= fields.size()) {
            continue;
        }
        if (IsSmbFileSystem(fields[dash + 1]) &&
            IsDeviceMountSource(UnescapeMountField(fields[dash + 2]), address)) {
            points.prepend(UnescapeMountField(fields[4]));
        }
    }
    return points;
}

QStringList ReadDeviceMountPoints(const QString& address) {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // mountinfo reports size 0; read it as a sequential file.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ParseDeviceMountPoints(QString::fromLocal8Bit(file.readAll()), address);
}
