// SPDX-License-Identifier: MIT
#include "skin/statics/ShowTextImageCtrl.h"

void CShowTextImageCtrl::DrawCtrl(QPainter& paintContext) {
    PaintBackground(parentWidget(), this, paintContext);
    DrawCtrlSlice(paintContext);
    DrawCtrlText(paintContext, 0, 0);
}
