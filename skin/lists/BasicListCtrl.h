// SPDX-License-Identifier: MIT
#pragma once

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "layout/LayoutValues.h"
#include "skin/frame/BasicPropertyFrame.h"

class QHeaderView;

inline constexpr uint32_t LVS_EX_GRIDLINES = 0x1;
inline constexpr uint32_t LVS_EX_SUBITEMIMAGES = 0x2;
inline constexpr uint32_t LVS_EX_FULLROWSELECT = 0x20;

// A report list (one level of rows, columns of plain text) with the painting properties. With
// PAINT_BORDER in m_nPaintMode its content (header, rows, scroll bars) lies one pixel in from
// every edge, inside a one-pixel line of m_borderColor. Row and column indices start at 0.
class CBasicListCtrl : public QTreeWidget, public CBasicPropertyFrame {
    Q_OBJECT

public:
    explicit CBasicListCtrl(QWidget* parent = nullptr);

    // Makes the list a child of `parent` with identifier, style bits and rectangle, laid out for
    // the current paint mode. False without a parent.
    bool CreateListWindow(uint32_t style, const LayoutRect& rect, QWidget* parent, int32_t ctrlId);

    // Row text colour, a layout colour value (red in the low byte).
    void SetItemTextColor(uint32_t colorValue);

    uint32_t GetExtendedStyle() const { return m_nExtendedStyle; }
    void SetExtendedStyle(uint32_t style);

    // A column titled `title` whose cells are aligned by `alignment`; returns its index or -1.
    int InsertColumn(int column, const QString& title, Qt::Alignment alignment, int width);
    // A new row at `row` (clamped to the rows there are) with `text` in column 0; its index.
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const { return topLevelItemCount(); }
    void DeleteAllItems() { clear(); }
    // The first selected row after `after` (-1 starts at the top), or -1.
    int GetNextSelectedItem(int after) const;
    int GetColumnCount() const { return columnCount(); }

    // The last column takes the width the others leave, so that the rows never scroll sideways
    // (a vertical scroll bar narrows it instead).
    void FitColumnsToWidth();
    // A click on a column title sorts the rows by that column, a second click the other way.
    // Until the first click the rows stay in the order they were inserted.
    void EnableHeaderSort();
    // What a row sorts by in `column` instead of its text (an address as a number, say).
    bool SetItemSortKey(int row, int column, qulonglong key);
    // Runs `add`, which inserts rows, then puts them in the clicked order, keeping the row under
    // the pointer (else the first selected row) where it was in the view, so that a click aimed
    // at a row still lands on it.
    void AddRowsInPlace(const std::function<void()>& add);

protected:
    // The one-pixel inset of the content when the paint mode has PAINT_BORDER.
    void ApplyBorderInset();
    // The skin's colours with m_bgColor under the rows; the row text colour stays.
    void ApplyListPalette();
    // `header` replaces the list's own header; the list neither deletes nor reorders it.
    void TakeOverHeader(QHeaderView& header);
    // Gives `header` back before its owner destroys it.
    void ReleaseHeader(QHeaderView& header);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void SortByClickedColumn(int column);
    // The row under the pointer when it is over the rows, else the first selected one.
    QTreeWidgetItem* AnchorRow() const;
    void PaintBorder();
    void PaintGridLines();
    void PaintFocusCue();

    uint32_t m_nExtendedStyle = 0;
    std::vector<Qt::Alignment> m_columnAlignments;
    int m_nSortColumn = -1;  // none clicked yet
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
