// SPDX-License-Identifier: MIT
#include "layout/DialogInfoRecord.h"

void ClearDialogInfo(DialogInfoRecord& record) {
    record.DialogID = 0;
    record.DialogBGPath.clear();
    record.DialogText.clear();
    record.DialogDiscrip.clear();
    record.DlgTextColor.clear();
    record.DialogFont.clear();
    record.DlgPaintMode = 0;
    record.DlgTextColorValue = 0;
    record.DlgTextOffSet = LayoutOffset{};
    record.DialogFontSize = 0;
    record.Ctrls.clear();
    record.Strings.clear();
}
