// SPDX-License-Identifier: MIT
#pragma once

#include <QFileInfo>
#include <QString>

#include <ostream>

#include "layout/DialogInfoRecord.h"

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

inline void PrintTo(const CtrlInfoRecord& c, std::ostream* os) {
    *os << "{CtrlID " << c.CtrlID << ", class " << c.CtrlClass.toStdString() << ", text \""
        << c.CtrlText.toStdString() << "\", path " << c.CtrlBGPath.toStdString() << ", font "
        << c.CtrlFont.toStdString() << ", pos ";
    PrintTo(c.CtrlPos, os);
    *os << ", colours " << c.CtrlBGColorValue << '/' << c.CtrlBorderColorValue << '/'
        << c.CtrlTextColorValue << ", style " << c.CtrlStyle << "}";
}
inline void PrintTo(const DialogInfoRecord& r, std::ostream* os) {
    *os << "{DialogID " << r.DialogID << ", text \"" << r.DialogText.toStdString() << "\", font "
        << r.DialogFont.toStdString() << ", " << r.Ctrls.size() << " controls, " << r.Strings.size()
        << " strings}";
}

// The base folder the layout tests read with: it need not exist. Absolute as the program makes
// it (on Windows with the drive of the current folder).
inline const QString kBaseFolder =
    QFileInfo(QStringLiteral("/srv/lumisca-base-B")).absoluteFilePath();

inline QString FixturePath(const char* name) {
    return QStringLiteral(LUMISCA_LAYOUT_FIXTURES) + '/' + QString::fromUtf8(name);
}

inline QString ShippedLayoutPath(const char* name) {
    return QStringLiteral(LUMISCA_LAYOUT_RESOURCES) + '/' + QString::fromUtf8(name);
}
