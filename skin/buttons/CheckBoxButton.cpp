// SPDX-License-Identifier: MIT
#include "skin/buttons/CheckBoxButton.h"

#include "skin/frame/DialogItems.h"

void CCheckBoxButton::DrawButtonText(QPainter& painter, unsigned itemState) {
    CBasicButton::DrawButtonText(painter, itemState & ~BUTTON_STATE_PRESSED);
}

std::optional<CButtonSlice> CCheckBoxButton::StateSlice(unsigned itemState) const {
    if (m_nStatusCount == 2) {
        return CBasicButton::StateSlice(itemState);
    }
    if (m_nStatusCount != 8) {
        return std::nullopt;
    }
    const int first = m_bChecked ? 4 : 0;
    if ((itemState & BUTTON_STATE_DISABLED) != 0) {
        return CButtonSlice{first + 3, true};
    }
    if ((itemState & BUTTON_STATE_PRESSED) != 0) {
        return CButtonSlice{first + 2, false};
    }
    return CButtonSlice{first + (m_bMouseTracking ? 1 : 0), false};
}

void CCheckBoxButton::OnClicked() {
    m_bChecked = !m_bChecked;
    update();
    emit notifyParent(COMMAND_MESSAGE, GetDlgCtrlID(this));
}
