// SPDX-License-Identifier: MIT
#pragma once

#include "skin/buttons/BasicButton.h"

// The push button of the layouts (close, Log In, Refresh, My Storage).
class CStandardButton : public CBasicButton {
    Q_OBJECT

public:
    using CBasicButton::CBasicButton;
};
