// SPDX-License-Identifier: MIT
#include "skin/frame/SkinText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

int LayoutFlags(const QRectF& layout) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    return layout.width() > 0 ? flags | Qt::TextWordWrap : flags;
}

QRectF LayoutBox(const QRectF& layout) {
    return QRectF(layout.left(), layout.top(), qMax<qreal>(layout.width(), 0), 0);
}

}  // namespace

QRectF MeasureSkinText(const QFont& font, const QString& text, const QRectF& layout) {
    if (text.isEmpty()) {
        return QRectF(layout.topLeft(), QSizeF(0, 0));
    }
    return QFontMetricsF(font).boundingRect(LayoutBox(layout), LayoutFlags(layout), text);
}

void DrawSkinText(QPainter& painter, const QFont& font, QRgb argb, const QString& text,
                  const QRectF& layout) {
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(argb));
    painter.drawText(LayoutBox(layout), LayoutFlags(layout), text);
}
