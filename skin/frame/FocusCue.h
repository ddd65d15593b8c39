// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

// The skinned controls show where the keyboard focus is as the original platform does: a dotted
// one-pixel rectangle, only while the control has the focus and only after the keyboard has
// moved the focus in its window (Tab, Backtab) or through a list's rows; who uses only the mouse
// never sees a cue.
bool ShowsFocusCue(const QWidget& widget);

// The dotted rectangle whose outermost pixels are those of `rect`.
void DrawFocusCue(QPainter& painter, const QRect& rect, const QColor& color);
