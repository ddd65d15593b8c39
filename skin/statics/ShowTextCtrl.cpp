// SPDX-License-Identifier: MIT
#include "skin/statics/ShowTextCtrl.h"

#include "skin/frame/SkinText.h"

namespace {

// Room the text leaves for the scroll bar while it is in use.
constexpr int kScrollBarRoom = 17;
constexpr int kMeasureWidth = 250;

}  // namespace

CShowTextCtrl::CShowTextCtrl(QWidget* parent)
    : CBasicCtrl(parent), m_scrollBar(Qt::Vertical, this) {
    m_scrollBar.hide();
    connect(&m_scrollBar, &QScrollBar::valueChanged, this, [this] { update(); });
}

void CShowTextCtrl::DrawCtrl(QPainter& paintContext) {
    PaintBackground(parentWidget(), this, paintContext);
    if (IsScrollBarInUse()) {
        DrawCtrlText(paintContext, kScrollBarRoom, m_scrollBar.value());
    } else {
        DrawCtrlText(paintContext, 0, 0);
    }
}

void CShowTextCtrl::OnSizeChanged(int cx, int cy) {
    CBasicCtrl::OnSizeChanged(cx, cy);
    m_scrollBar.setGeometry(cx - kScrollBarRoom, 0, kScrollBarRoom, cy);
}

QSize CShowTextCtrl::CalcTextSize() const {
    const int x = m_nTextOffsetX;
    const int y = m_nTextOffsetY;
    QRectF bounds;
    if (m_pszText.has_value() && m_pFont != nullptr) {
        bounds = MeasureSkinText(*m_pFont, *m_pszText, QRectF(x, y, kMeasureWidth - 2 * x, 0));
    }
    return QSize(static_cast<int>(2 * x + bounds.width() + 1),
                 static_cast<int>(y + bounds.height()));
}

void CShowTextCtrl::VScroll(int code, int trackPos) {
    int position = m_scrollBar.value();
    switch (code) {
        case SB_CODE_LINEUP:
            --position;
            break;
        case SB_CODE_LINEDOWN:
            ++position;
            break;
        case SB_CODE_PAGEUP:
            position -= m_scrollBar.pageStep();
            break;
        case SB_CODE_PAGEDOWN:
            position += m_scrollBar.pageStep();
            break;
        case SB_CODE_THUMBTRACK:
            position = trackPos;
            break;
        case SB_CODE_TOP:
            position = m_scrollBar.minimum();
            break;
        case SB_CODE_BOTTOM:
            position = m_scrollBar.maximum();
            break;
        default:
            break;
    }
    // The bar clamps the position and repaints the text through valueChanged when it moved.
    m_scrollBar.setValue(position);
}

bool CShowTextCtrl::IsScrollBarInUse() const {
    return m_bScrollBar && m_scrollBar.isVisibleTo(this);
}
