// SPDX-License-Identifier: MIT
#pragma once

#include "skin/buttons/BasicButton.h"

// Becomes checked on a click, clears the other buttons of its dialog group (see DialogItems.h)
// and reports WM_RADIO_SELECTED to its parent.
class CRadioBoxButton : public CBasicButton {
    Q_OBJECT

public:
    using CBasicButton::CBasicButton;

protected:
    void OnClicked() override;

private:
    void ClearGroup();
};
