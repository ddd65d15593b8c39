// SPDX-License-Identifier: MIT
// The hover tip of the task list: the whole text of a cell too long for its column, shown after
// the pointer rests on the cell, at most once until the pointer enters another cell.
#include <QFontMetrics>
#include <QTimerEvent>

#include "skin/tasklist/ShowTaskListCtrl.h"

namespace {

const QPoint kNoPoint(-1, -1);
constexpr int kTipBelowPointer = 21;
constexpr int kTipTextOffset = 3;

}  // namespace

void CShowTaskListCtrl::timerEvent(QTimerEvent* event) {
    if (const int timerId = m_timers.Which(*event); timerId != 0) {
        OnTimer(timerId);
        return;
    }
    CBasicDrawListCtrl::timerEvent(event);
}

void CShowTaskListCtrl::TrackHover(const QPoint& point) {
    const int row = RowAt(point);
    const int column = ColumnAt(point.x());
    if (row < 0 || column < 0) {
        if (m_bTipShown) {
            m_bTipDone = false;
            HideTip();
        }
        return;
    }
    if (row != m_nHoverRow || column != m_nHoverCol) {
        m_nHoverRow = row;
        m_nHoverCol = column;
        m_bTipDone = false;
        HideTip();
    }
    if (m_bTipShown) {
        m_timers.Set(TIMER_TIP_LIFE, TIP_LIFE_MS);
    } else {
        m_ptHover = point;
        m_timers.Set(TIMER_HOVER_DELAY, HOVER_DELAY_MS);
    }
}

void CShowTaskListCtrl::OnTimer(int timerId) {
    switch (timerId) {
        case TIMER_HOVER_DELAY:
            m_timers.Kill(TIMER_HOVER_DELAY);
            // The pointer is known from the list's own moves; outside the list it is kNoPoint.
            if (m_ptMouse == m_ptHover && m_ptHover != kNoPoint && !m_bTipDone) {
                m_bTipShown = true;
                m_bTipDone = true;
                ShowTip(m_nHoverRow, m_nHoverCol, m_ptHover);
                m_timers.Set(TIMER_TIP_LIFE, TIP_LIFE_MS);
                m_timers.Set(TIMER_TIP_CHECK, TIP_CHECK_MS);
            }
            break;
        case TIMER_TIP_LIFE:
            HideTip();
            break;
        case TIMER_TIP_CHECK:
            if (m_ptMouse == kNoPoint || RowAt(m_ptMouse) < 0) {
                HideTip();
            }
            break;
        default:
            break;
    }
}

void CShowTaskListCtrl::ShowTip(int row, int column, const QPoint& point) {
    if (m_pFont == nullptr || row < 0 || row >= topLevelItemCount() || column < 0) {
        return;
    }
    const QString text = topLevelItem(row)->text(column);
    const QFontMetrics metrics(*m_pFont);
    // Measured as the cell lays it out: wrapped at the column's width, words broken if need be.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, columnWidth(column), 0),
                                              Qt::AlignLeft | Qt::TextWrapAnywhere, text);
    if (bounds.height() < 2 * metrics.height()) {
        return;
    }
    m_tip.SetText(text, kTipTextOffset, kTipTextOffset);
    m_tip.setGeometry(QRect(QPoint(point.x(), point.y() + kTipBelowPointer), m_tip.CalcTextSize()));
    m_tip.show();
    m_tip.raise();
    m_tip.update();
}

void CShowTaskListCtrl::HideTip() {
    m_bTipShown = false;
    m_timers.Kill(TIMER_TIP_CHECK);
    m_timers.Kill(TIMER_TIP_LIFE);
    m_tip.hide();
    RepaintRows();
}
