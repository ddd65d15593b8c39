// SPDX-License-Identifier: MIT
#include "skin/lists/BasicHeaderCtrl.h"

#include <QPainter>

CBasicHeaderCtrl::CBasicHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    SuppressBackgroundErase(*viewport());
}

void CBasicHeaderCtrl::DrawHeader(QPainter& paintContext) {
    PaintBackground(parentWidget(), viewport(), paintContext);
    DrawHeaderItems(paintContext);
}

void CBasicHeaderCtrl::DrawHeaderItems(QPainter& /*paintContext*/) {}

QSize CBasicHeaderCtrl::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    hint.setHeight(ScaledHeaderHeight(hint.height(), m_fHeightScale));
    return hint;
}

void CBasicHeaderCtrl::paintEvent(QPaintEvent* /*event*/) {
    PaintBuffered(*viewport(), [this](QPainter& painter) { DrawHeader(painter); });
}

int ScaledHeaderHeight(int defaultHeight, float factor) {
    return static_cast<int>(static_cast<double>(factor) * defaultHeight);
}
