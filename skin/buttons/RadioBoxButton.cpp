// SPDX-License-Identifier: MIT
#include "skin/buttons/RadioBoxButton.h"

#include "skin/frame/DialogItems.h"

void CRadioBoxButton::OnClicked() {
    m_bChecked = true;
    update();
    ClearGroup();
    const int ctrlId = GetDlgCtrlID(this);
    if (ctrlId != 0) {
        emit notifyParent(WM_RADIO_SELECTED, ctrlId);
    }
}

void CRadioBoxButton::ClearGroup() {
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    // A hidden button is skipped by the group walk, so the walk may never come back to it: it
    // takes at most one step per sibling.
    qsizetype steps = parent->children().size();
    for (QWidget* item = GetNextDlgGroupItem(parent, this);
         item != nullptr && item != this && steps > 0;
         item = GetNextDlgGroupItem(parent, item), --steps) {
        if (auto* button = qobject_cast<CBasicButton*>(item)) {
            button->SetCheck(0);
        }
    }
}
