// SPDX-License-Identifier: MIT
#pragma once

#include <array>

class CBasicLayoutFrame;
class QWidget;

// The creation passes of a window whose controls all come from its layout, in their order:
// buttons, then static controls, then lists. Controls that overlap are therefore stacked in this
// order whatever their identifiers; within one pass in ascending CtrlID.
inline constexpr std::array<const char16_t*, 9> kCreationPassOrder{
    u"StandardButton",    u"RadioBoxButton",   u"CheckBoxButton",
    u"DriftButton",       u"ShowTextCtrl",     u"ShowImageCtrl",
    u"ShowTextImageCtrl", u"StandardListCtrl", u"ShowTaskListCtrl",
};

// CreateCtrlsOfClass of `frame` for each class of kCreationPassOrder, with parentWindow as the
// parent of every control.
void RunCreationPasses(CBasicLayoutFrame& frame, QWidget* parentWindow);
