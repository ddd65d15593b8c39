// SPDX-License-Identifier: MIT
#pragma once

#include <QPalette>

// The colours of a skinned window wherever Qt draws a part of it (rows, scroll bars, template
// controls): one light palette with every role set, so that a dark desktop theme changes nothing
// in the window. Layout colours are set on top of it by the controls that have them.
QPalette SkinPalette();
