// SPDX-License-Identifier: MIT
#include "skin/frame/FocusCue.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

bool ShowsFocusCue(const QWidget& widget) {
    // Qt marks the window once Tab or Backtab has moved the focus in it, and keeps the mark, as
    // the original platform keeps its focus cues on once the keyboard was used.
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusCue(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() < 2 || rect.height() < 2) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Every other pixel, like the platform's focus rectangle.
    QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({1, 1});
    painter.setPen(pen);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}
