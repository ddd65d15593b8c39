// SPDX-License-Identifier: MIT
#include "skin/lists/BasicDrawListCtrl.h"

#include <QHeaderView>
#include <QPainter>

CBasicDrawListCtrl::CBasicDrawListCtrl(QWidget* parent) : CBasicListCtrl(parent) {
    SuppressBackgroundErase(*viewport());
}

void CBasicDrawListCtrl::DrawList(QPainter& paintContext) {
    paintContext.setRenderHint(QPainter::Antialiasing);
    paintContext.fillRect(viewport()->rect(), Qt::white);
    DrawListItems(paintContext);
}

void CBasicDrawListCtrl::DrawListItems(QPainter& /*paintContext*/) {}

void CBasicDrawListCtrl::OnSizeChanged(int /*cx*/, int /*cy*/) {
    m_rcLastClient = viewport()->rect();
}

int CBasicDrawListCtrl::HeaderBandHeight() const {
    return header()->sizeHint().height();
}

void CBasicDrawListCtrl::paintEvent(QPaintEvent* /*event*/) {
    PaintBuffered(*viewport(), [this](QPainter& painter) { DrawList(painter); });
}

void CBasicDrawListCtrl::resizeEvent(QResizeEvent* event) {
    CBasicListCtrl::resizeEvent(event);
    OnSizeChanged(viewport()->width(), viewport()->height());
}

void CBasicDrawListCtrl::updateGeometries() {
    // The rows start below the header by the list's own measure, so the viewport takes the whole
    // client area and the header is laid over its top.
    setViewportMargins(0, 0, 0, 0);
    QHeaderView* top = header();
    const QRect client = viewport()->geometry();
    top->setGeometry(client.left(), client.top(), client.width(),
                     top->isHidden() ? 0 : HeaderBandHeight());
    QMetaObject::invokeMethod(top, "updateGeometries");
    QAbstractItemView::updateGeometries();
}
