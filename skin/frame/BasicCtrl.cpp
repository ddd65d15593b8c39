// SPDX-License-Identifier: MIT
#include "skin/frame/BasicCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "skin/dialogs/CaptionDrag.h"
#include "skin/frame/SkinText.h"

namespace {

int TextOffset(int offset) {
    return offset == -1 ? 1 : offset;
}

}  // namespace

CBasicCtrl::CBasicCtrl(QWidget* parent) : QWidget(parent) {
    SuppressBackgroundErase(*this);
    setCursor(Qt::ArrowCursor);
}

void CBasicCtrl::DrawCtrl(QPainter& /*paintContext*/) {}

void CBasicCtrl::OnSizeChanged(int /*cx*/, int /*cy*/) {
    TrackClientSize(rect());
}

void CBasicCtrl::DrawCtrlSlice(QPainter& painter) {
    if (m_nSliceWidth == 0 || m_nImageHeight == 0) {
        MeasureBgImage(m_nStatusCount);
    }
    DrawImageSlice(painter, m_nCurStatus, m_nImageX, m_nImageY);
}

void CBasicCtrl::DrawCtrlText(QPainter& painter, int rightMargin, int scrollY) {
    if (!m_pszText.has_value() || m_pFont == nullptr) {
        return;
    }
    const int x = TextOffset(m_nTextOffsetX);
    const int y = TextOffset(m_nTextOffsetY);
    const QRectF layout(x, y - scrollY, width() - 2 * x - rightMargin, 0);
    DrawSkinText(painter, *m_pFont, m_textColor, *m_pszText, layout);
}

void CBasicCtrl::paintEvent(QPaintEvent* /*event*/) {
    PaintBuffered(*this, [this](QPainter& painter) { DrawCtrl(painter); });
}

void CBasicCtrl::leaveEvent(QEvent* event) {
    m_bMouseTracking = false;
    update();
    QWidget::leaveEvent(event);
}

void CBasicCtrl::mousePressEvent(QMouseEvent* event) {
    QWidget* parent = parentWidget();
    if (event->button() == Qt::LeftButton && parent != nullptr &&
        mapToParent(event->position().toPoint()).y() < DRAG_BAND_HEIGHT) {
        m_bCaptionPress = true;
        SendCaptionDrag(*parent, CCaptionDragEvent::Phase::Press, *event);
    }
    // Handled here, as a window of its own: the press does not travel on to the parent.
    event->accept();
}

void CBasicCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (m_bCaptionPress && parentWidget() != nullptr) {
        SendCaptionDrag(*parentWidget(), CCaptionDragEvent::Phase::Move, *event);
    }
    event->accept();
}

void CBasicCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bCaptionPress && event->button() == Qt::LeftButton && parentWidget() != nullptr) {
        m_bCaptionPress = false;
        SendCaptionDrag(*parentWidget(), CCaptionDragEvent::Phase::Release, *event);
    }
    event->accept();
}

void CBasicCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSizeChanged(width(), height());
}
