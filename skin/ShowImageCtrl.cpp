#include "ShowImageCtrl.h"

void CShowImageCtrl::DrawCtrl(QPainter& paintContext) {
    PaintBackground(parentWidget(), this, paintContext);
    DrawCtrlSlice(paintContext);
}
