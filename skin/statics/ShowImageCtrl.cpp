// SPDX-License-Identifier: MIT
#include "skin/statics/ShowImageCtrl.h"

void CShowImageCtrl::DrawCtrl(QPainter& paintContext) {
    PaintBackground(parentWidget(), this, paintContext);
    DrawCtrlSlice(paintContext);
}
