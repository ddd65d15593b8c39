// SPDX-License-Identifier: MIT
#include "skin/buttons/BasicButton.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "skin/frame/DialogItems.h"
#include "skin/frame/FocusCue.h"
#include "skin/frame/SkinText.h"

namespace {

// The pointer must rest this long on the button before it shows its hover slice.
constexpr int kHoverTimeMs = 1;

// The focus cue lies this far inside a button, unless the button is too small for it.
constexpr int kFocusCueInset = 2;
constexpr int kFocusCueMinSize = 12;

QRect FocusCueRect(const QRect& client) {
    if (client.width() < kFocusCueMinSize || client.height() < kFocusCueMinSize) {
        return client;
    }
    return client.adjusted(kFocusCueInset, kFocusCueInset, -kFocusCueInset, -kFocusCueInset);
}

// Disabled, pressed, hover, normal: the first that holds chooses among the four slices.
int FourStateIndex(unsigned itemState, bool hover) {
    if ((itemState & BUTTON_STATE_DISABLED) != 0) {
        return 3;
    }
    if ((itemState & BUTTON_STATE_PRESSED) != 0) {
        return 2;
    }
    return hover ? 1 : 0;
}

}  // namespace

CBasicButton::CBasicButton(QWidget* parent) : QAbstractButton(parent) {
    SuppressBackgroundErase(*this);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

void CBasicButton::OnButtonMouseMove(const QPoint& /*point*/) {}

void CBasicButton::OnButtonMouseLeave() {}

void CBasicButton::OnButtonMouseHover(const QPoint& /*point*/) {}

void CBasicButton::DrawButton(QPainter& painter, unsigned itemState) {
    PaintBackground(parentWidget(), this, painter);
    if (const std::optional<CButtonSlice> slice = StateSlice(itemState)) {
        DrawImageSlice(painter, slice->nIndex, slice->bAtOrigin ? 0 : m_nImageX,
                       slice->bAtOrigin ? 0 : m_nImageY);
    }
    DrawButtonText(painter, itemState);
}

void CBasicButton::DrawButtonText(QPainter& painter, unsigned itemState) {
    if (!m_pszText.has_value() || m_pFont == nullptr) {
        return;
    }
    const QRectF bounds = MeasureSkinText(*m_pFont, *m_pszText, QRectF());
    const int bw = static_cast<int>(bounds.width());
    const int bh = static_cast<int>(bounds.height());
    int x = m_nTextOffsetX != 0 ? m_nTextOffsetX : (width() - bw) / 2;
    int y = m_nTextOffsetY != 0 ? m_nTextOffsetY : (height() - bh) / 2;
    if ((itemState & BUTTON_STATE_PRESSED) != 0) {
        ++x;
        ++y;
    }
    DrawSkinText(painter, *m_pFont, m_textColor, *m_pszText, QRectF(x, y, 0, 0));
}

void CBasicButton::SetCheck(int state) {
    m_bChecked = state == 1 || state == 2;
    update();
}

int CBasicButton::GetCheck() const {
    return m_bChecked ? 1 : 0;
}

unsigned CBasicButton::ItemState() const {
    unsigned state = 0;
    if (isDown()) {
        state |= BUTTON_STATE_PRESSED;
    }
    if (!isEnabled()) {
        state |= BUTTON_STATE_DISABLED;
    }
    return state;
}

std::optional<CButtonSlice> CBasicButton::StateSlice(unsigned itemState) const {
    switch (m_nStatusCount) {
        case 2:
            return CButtonSlice{m_bChecked ? 1 : 0, false};
        case 4: {
            const int index = FourStateIndex(itemState, m_bMouseTracking);
            return CButtonSlice{index, index == 3};
        }
        case 5:
            if (m_bChecked) {
                return CButtonSlice{4, false};
            }
            return CButtonSlice{FourStateIndex(itemState, m_bMouseTracking), false};
        default:
            return std::nullopt;
    }
}

void CBasicButton::OnClicked() {
    emit notifyParent(COMMAND_MESSAGE, GetDlgCtrlID(this));
}

void CBasicButton::paintEvent(QPaintEvent* /*event*/) {
    const unsigned itemState = ItemState();
    PaintBuffered(*this, [this, itemState](QPainter& painter) {
        DrawButton(painter, itemState);
        if (ShowsFocusCue(*this)) {
            DrawFocusCue(painter, FocusCueRect(rect()), QColor::fromRgba(m_textColor));
        }
    });
}

void CBasicButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bMouseTracking || m_hoverTimer.isActive()) {
        // The hover report comes once the pointer has rested; each move starts the wait anew.
        m_bMouseTracking = true;
        m_hoverTimer.start(kHoverTimeMs, this);
    }
    OnButtonMouseMove(event->position().toPoint());
    QAbstractButton::mouseMoveEvent(event);
}

void CBasicButton::leaveEvent(QEvent* event) {
    m_bMouseTracking = false;
    m_hoverTimer.stop();
    OnButtonMouseLeave();
    update();
    QAbstractButton::leaveEvent(event);
}

void CBasicButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_hoverTimer.timerId()) {
        QAbstractButton::timerEvent(event);
        return;
    }
    m_hoverTimer.stop();
    OnButtonMouseHover(mapFromGlobal(QCursor::pos()));
    update();
}
