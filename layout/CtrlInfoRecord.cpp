// SPDX-License-Identifier: MIT
#include "layout/CtrlInfoRecord.h"

void ClearCtrlInfo(CtrlInfoRecord& record) {
    record.CtrlID = 0;
    record.CtrlBGStatusCount = 0;
    record.CtrlPaintMode = 0;
    record.CtrlStyle = 0;
    record.CtrlTextColorValue = 0;
    record.CtrlTextOffSet = LayoutOffset{};
    record.CtrlFontSize = 0;
    record.CtrlPosType = 0;
    record.CtrlShow = 0;
    record.CtrlBGPath.clear();
    record.CtrlClass.clear();
    record.CtrlDiscrip.clear();
    record.CtrlText.clear();
    record.CtrlTextColor.clear();
    record.CtrlFont.clear();
}
