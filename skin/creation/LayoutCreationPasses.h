// SPDX-License-Identifier: MIT
#pragma once

class CBasicLayoutFrame;
class QWidget;

// CreateCtrlsOfClass of `frame` for each of the nine control classes, with parentWindow as the
// parent of every control, in the order of the pass table: buttons, then static controls, then
// lists. Controls that overlap are therefore stacked in this order whatever their identifiers;
// within one pass in ascending CtrlID.
void RunCreationPasses(CBasicLayoutFrame& frame, QWidget* parentWindow);
