// SPDX-License-Identifier: MIT
#include "skin/frame/SkinText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// The layouts place texts for faces whose baseline lies at most 0.88 em below a line's top, where
// the ideographic em box puts it. Faces that put their line gap above the glyphs (Noto CJK, which
// draws 宋体, says 1.15 em) would set every text lower, below the bottom of the shipped captions;
// their lines are moved up by the difference.
constexpr qreal kLayoutAscentEm = 0.88;

qreal AscentOverEm(const QFont& font) {
    const qreal layoutAscent = kLayoutAscentEm * QFontInfo(font).pixelSize();
    return std::max<qreal>(0, QFontMetricsF(font).ascent() - layoutAscent);
}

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
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(LayoutBox(layout), LayoutFlags(layout), text);
    return bounds.adjusted(0, 0, 0, -AscentOverEm(font));
}

void DrawSkinText(QPainter& painter, const QFont& font, QRgb argb, const QString& text,
                  const QRectF& layout) {
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(argb));
    painter.drawText(LayoutBox(layout).translated(0, -AscentOverEm(font)), LayoutFlags(layout),
                     text);
}
