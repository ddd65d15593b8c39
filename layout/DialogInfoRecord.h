// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <map>

#include "layout/CtrlInfoRecord.h"
#include "layout/LayoutValues.h"

// What the layout file says about one dialog in one variant.
struct DialogInfoRecord {
    int32_t DialogID = 0;
    QString DialogBGPath;   // full path: base folder followed by the file's text
    QString DialogBGColor;  // text as read
    LayoutColor DialogBGColorValue = 0;
    int32_t DlgPaintMode = 0;
    QString DialogText;
    QString DialogDiscrip;
    LayoutRect DialogPos;
    QString DlgTextColor;  // text as read
    LayoutColor DlgTextColorValue = 0;
    LayoutOffset DlgTextOffSet;
    QString DialogFont;
    int32_t DialogFontSize = 0;
    std::map<int32_t, CtrlInfoRecord> Ctrls;  // by CtrlID, ascending
    std::map<QString, QString> Strings;       // by StringID, UTF-16 code unit order, case matters

    bool operator==(const DialogInfoRecord&) const = default;
};

// Clears a record before a read. DialogBGColor, DialogBGColorValue and DialogPos keep what they
// held.
void ClearDialogInfo(DialogInfoRecord& record);
