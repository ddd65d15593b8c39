// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// Draws the cells of a report list: the selection fill, then the cell's plain text on one
// baseline per row, cut with an ellipsis when it is wider than its cell. The baseline comes from
// the list's font (ListTextBox), so a cell that needs a fallback face for its script sits on the
// same line as its neighbours, and no desktop style draws anything of its own in the rows.
class CListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Every row is ListRowHeight of the list's font high, whatever its texts.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
