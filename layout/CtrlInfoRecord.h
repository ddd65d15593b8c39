// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

#include "layout/LayoutValues.h"

// What the layout file says about one control. Copied by value.
struct CtrlInfoRecord {
    int32_t CtrlID = 0;
    QString CtrlBGPath;  // full path: base folder followed by the file's text
    int32_t CtrlBGStatusCount = 0;
    QString CtrlBGColor;  // text as read
    LayoutColor CtrlBGColorValue = 0;
    QString CtrlBorderColor;  // text as read
    LayoutColor CtrlBorderColorValue = 0;
    int32_t CtrlPaintMode = 0;
    QString CtrlClass;
    LayoutStyle CtrlStyle = 0;
    QString CtrlDiscrip;  // tooltip text of a DriftButton
    QString CtrlText;
    QString CtrlTextColor;  // text as read
    LayoutColor CtrlTextColorValue = 0;
    LayoutOffset CtrlTextOffSet;
    QString CtrlFont;
    int32_t CtrlFontSize = 0;
    int32_t CtrlPosType = 0;
    LayoutRect CtrlPos;
    int32_t CtrlShow = 0;  // 5 shows the control, 0 hides it

    bool operator==(const CtrlInfoRecord&) const = default;
};

// Clears a record between two controls of one read. The background and border colours (text and
// value) and CtrlPos keep what the previous control left.
void ClearCtrlInfo(CtrlInfoRecord& record);
