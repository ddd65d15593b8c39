#pragma once

#include <QString>

#include <ostream>

#include "DialogInfoRecord.h"

// Readable failure output for the layout records.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const LayoutRect& r, std::ostream* os) {
    *os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}
inline void PrintTo(const LayoutOffset& o, std::ostream* os) {
    *os << '(' << o.x << ',' << o.y << ')';
}

// The base folder the layout tests read with: it need not exist.
inline const QString kBaseFolder = QStringLiteral("/srv/lumisca-base-B");

inline QString FixturePath(const char* name) {
    return QStringLiteral(LUMISCA_LAYOUT_FIXTURES) + '/' + QString::fromUtf8(name);
}

inline QString ShippedLayoutPath(const char* name) {
    return QStringLiteral(LUMISCA_LAYOUT_RESOURCES) + '/' + QString::fromUtf8(name);
}
