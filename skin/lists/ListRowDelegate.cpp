// SPDX-License-Identifier: MIT
#include "skin/lists/ListRowDelegate.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "skin/lists/ListMetrics.h"

namespace {

// Space between a cell's edges and its text, as the platform's list leaves it.
constexpr int kTextMargin = 3;

// The list's own font, which the row measures come from.
QFont ListFont(const QStyleOptionViewItem& option) {
    return option.widget != nullptr ? option.widget->font() : option.font;
}

}  // namespace

void CListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        return;
    }
    const QFont font = ListFont(option);
    const QFontMetricsF metrics(font);
    const QRectF room = QRectF(option.rect).adjusted(kTextMargin, 0, -kTextMargin, 0);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, room.width());
    const qreal width = metrics.horizontalAdvance(shown);
    const Qt::Alignment alignment =
        static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt());
    qreal x = room.left();
    if ((alignment & Qt::AlignHCenter) != 0) {
        x += (room.width() - width) / 2;
    } else if ((alignment & Qt::AlignRight) != 0) {
        x += room.width() - width;
    }
    const int baseline = option.rect.top() + ListRowBaseline(font);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QPointF(std::floor(x), baseline), shown);
    painter->restore();
}

QSize CListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QFont font = ListFont(option);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    return QSize(width + 2 * kTextMargin, ListRowHeight(font));
}
