// SPDX-License-Identifier: MIT
#include "skin/lists/BasicHeaderCtrl.h"

#include <QPainter>

#include "skin/lists/ListMetrics.h"

CBasicHeaderCtrl::CBasicHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    SuppressBackgroundErase(*viewport());
}

void CBasicHeaderCtrl::DrawHeader(QPainter& paintContext) {
    PaintBackground(parentWidget(), viewport(), paintContext);
    DrawHeaderItems(paintContext);
}

void CBasicHeaderCtrl::DrawHeaderItems(QPainter& /*paintContext*/) {}

QSize CBasicHeaderCtrl::sizeHint() const {
    // The list's font sets the height, not the titles and the faces that draw them.
    const QWidget* list = parentWidget();
    const int defaultHeight = ListHeaderDefaultHeight(list != nullptr ? list->font() : font());
    QSize hint = QHeaderView::sizeHint();
    hint.setHeight(ScaledHeaderHeight(defaultHeight, m_fHeightScale));
    return hint;
}

void CBasicHeaderCtrl::paintEvent(QPaintEvent* /*event*/) {
    PaintBuffered(*viewport(), [this](QPainter& painter) { DrawHeader(painter); });
}

int ScaledHeaderHeight(int defaultHeight, float factor) {
    return static_cast<int>(static_cast<double>(factor) * defaultHeight);
}
