// SPDX-License-Identifier: MIT
#pragma once

#include "skin/buttons/StandardButton.h"

// A push button with a tooltip: its creation gives it CreateToolTip(this, CtrlDiscrip).
class CDriftButton : public CStandardButton {
    Q_OBJECT

public:
    using CStandardButton::CStandardButton;
};
