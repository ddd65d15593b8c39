// SPDX-License-Identifier: MIT
#pragma once

#include "skin/buttons/BasicButton.h"

// Toggles its check state on each click and reports it to its parent (COMMAND_MESSAGE). Its strip
// has eight slices: unchecked normal, hover, pressed, disabled, then the same checked; with two
// slices it shows unchecked and checked. Its text does not move while pressed.
class CCheckBoxButton : public CBasicButton {
    Q_OBJECT

public:
    using CBasicButton::CBasicButton;

    void DrawButtonText(QPainter& painter, unsigned itemState) override;

protected:
    std::optional<CButtonSlice> StateSlice(unsigned itemState) const override;
    void OnClicked() override;
};
