#include "ShowTextImageCtrl.h"

void CShowTextImageCtrl::DrawCtrl(QPainter& paintContext) {
    PaintBackground(parentWidget(), this, paintContext);
    DrawCtrlSlice(paintContext);
    DrawCtrlText(paintContext, 0, 0);
}
