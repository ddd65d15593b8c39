// SPDX-License-Identifier: MIT
#include "skin/lists/BasicListCtrl.h"

#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>

#include "skin/frame/DialogItems.h"
#include "skin/frame/FocusCue.h"
#include "skin/frame/SkinPalette.h"
#include "skin/lists/ListRowDelegate.h"

namespace {

// The lines of LVS_EX_GRIDLINES, as light as the platform's.
constexpr QRgb kGridLineColor = 0xFFF0F0F0;

constexpr int kSortKeyRole = Qt::UserRole + 1;

// A row that sorts by its sort key in a column where both rows have one, else by its text
// without regard to case.
class CListRow : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        const QVariant key = data(column, kSortKeyRole);
        const QVariant otherKey = other.data(column, kSortKeyRole);
        if (key.isValid() && otherKey.isValid()) {
            return key.toULongLong() < otherKey.toULongLong();
        }
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

CBasicListCtrl::CBasicListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setFrameStyle(QFrame::NoFrame);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The focus cue is the list's own (PaintFocusCue); the style draws none in the rows.
    setAllColumnsShowFocus(false);
    setItemDelegate(new CListRowDelegate(this));
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    ApplyListPalette();
}

bool CBasicListCtrl::CreateListWindow(uint32_t style, const LayoutRect& rect, QWidget* parent,
                                      int32_t ctrlId) {
    const bool created = CreateCtrlWindow(*this, style, rect, parent, ctrlId);
    ApplyBorderInset();
    ApplyListPalette();
    return created;
}

void CBasicListCtrl::SetItemTextColor(uint32_t colorValue) {
    QPalette colors = palette();
    colors.setColor(QPalette::Text, QColor::fromRgb(ArgbFromColorValue(colorValue)));
    setPalette(colors);
}

void CBasicListCtrl::SetExtendedStyle(uint32_t style) {
    m_nExtendedStyle = style;
    viewport()->update();
}

int CBasicListCtrl::InsertColumn(int column, const QString& title, Qt::Alignment alignment,
                                 int width) {
    column = qBound(0, column, columnCount());
    if (!model()->insertColumn(column)) {
        return -1;
    }
    headerItem()->setText(column, title);
    header()->resizeSection(column, width);
    m_columnAlignments.insert(m_columnAlignments.begin() + column, alignment);
    return column;
}

int CBasicListCtrl::InsertItem(int row, const QString& text) {
    row = qBound(0, row, topLevelItemCount());
    auto* item = new CListRow();
    for (size_t column = 0; column < m_columnAlignments.size(); ++column) {
        item->setTextAlignment(static_cast<int>(column),
                               m_columnAlignments[column] | Qt::AlignVCenter);
    }
    item->setText(0, text);
    insertTopLevelItem(row, item);
    return row;
}

bool CBasicListCtrl::SetItemText(int row, int column, const QString& text) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr || column < 0 || column >= columnCount()) {
        return false;
    }
    item->setText(column, text);
    return true;
}

QString CBasicListCtrl::GetItemText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->text(column) : QString();
}

int CBasicListCtrl::GetNextSelectedItem(int after) const {
    for (int row = qMax(after + 1, 0); row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected()) {
            return row;
        }
    }
    return -1;
}

void CBasicListCtrl::FitColumnsToWidth() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt never stretches the last column below the width it had when the stretching began; from
    // nothing, it narrows again when the vertical scroll bar takes its share of the rows' width.
    if (columnCount() > 0) {
        header()->resizeSection(columnCount() - 1, 0);
    }
    header()->setStretchLastSection(true);
}

void CBasicListCtrl::EnableHeaderSort() {
    header()->setSectionsClickable(true);
    // No column is marked until one is clicked.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CBasicListCtrl::SortByClickedColumn,
            Qt::UniqueConnection);
}

void CBasicListCtrl::SortByClickedColumn(int column) {
    const bool again = m_nSortColumn == column && m_sortOrder == Qt::AscendingOrder;
    m_nSortColumn = column;
    m_sortOrder = again ? Qt::DescendingOrder : Qt::AscendingOrder;
    AddRowsInPlace([] {});
}

bool CBasicListCtrl::SetItemSortKey(int row, int column, qulonglong key) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr || column < 0 || column >= columnCount()) {
        return false;
    }
    item->setData(column, kSortKeyRole, key);
    return true;
}

QTreeWidgetItem* CBasicListCtrl::AnchorRow() const {
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(pointer)) {
        if (QTreeWidgetItem* under = itemAt(pointer)) {
            return under;
        }
    }
    const int selected = GetNextSelectedItem(-1);
    return selected < 0 ? nullptr : topLevelItem(selected);
}

void CBasicListCtrl::AddRowsInPlace(const std::function<void()>& add) {
    QTreeWidgetItem* anchor = AnchorRow();
    const int before = anchor != nullptr ? visualItemRect(anchor).top() : 0;
    add();
    if (m_nSortColumn >= 0) {
        sortItems(m_nSortColumn, m_sortOrder);
    }
    if (anchor == nullptr) {
        return;
    }
    // The scroll range follows the new rows only after the layout has run.
    executeDelayedItemsLayout();
    updateGeometries();
    const int shift = visualItemRect(anchor).top() - before;
    const int pitch = qMax(1, visualItemRect(anchor).height());
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                                      ? shift
                                      : shift / pitch));
}

void CBasicListCtrl::ApplyListPalette() {
    QPalette colors = SkinPalette();
    const QColor text = testAttribute(Qt::WA_SetPalette) ? palette().color(QPalette::Text)
                                                         : colors.color(QPalette::Text);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase}) {
        colors.setColor(role, QColor::fromRgba(m_bgColor));
    }
    colors.setColor(QPalette::Text, text);
    setPalette(colors);
}

void CBasicListCtrl::ApplyBorderInset() {
    // A one-pixel frame keeps header, rows and scroll bars one pixel in; PaintBorder draws its
    // line in the border colour.
    if ((m_nPaintMode & PAINT_BORDER) != 0) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

void CBasicListCtrl::TakeOverHeader(QHeaderView& header) {
    if (QTreeView::header() == &header) {
        return;
    }
    setHeader(&header);
    header.setStretchLastSection(false);
    header.setSectionsMovable(false);
    header.setMinimumSectionSize(0);
}

void CBasicListCtrl::ReleaseHeader(QHeaderView& header) {
    if (QTreeView::header() != &header) {
        return;
    }
    // The list deletes a header it owns when it gets another one; this one belongs to its holder.
    header.setParent(nullptr);
    setHeader(new QHeaderView(Qt::Horizontal, this));
}

bool CBasicListCtrl::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        ApplyBorderInset();
    }
    const bool handled = QTreeWidget::event(event);
    if (event->type() == QEvent::Paint) {
        PaintBorder();
    }
    return handled;
}

void CBasicListCtrl::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if ((m_nExtendedStyle & LVS_EX_GRIDLINES) != 0) {
        PaintGridLines();
    }
    if (ShowsFocusCue(*this)) {
        PaintFocusCue();
    }
}

void CBasicListCtrl::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    viewport()->update();
}

void CBasicListCtrl::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

void CBasicListCtrl::keyPressEvent(QKeyEvent* event) {
    // Moving through the rows is keyboard use too: from then on the window shows its focus cues,
    // as after Tab.
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            window()->setAttribute(Qt::WA_KeyboardFocusChange);
            viewport()->update();
            break;
        default:
            break;
    }
    QTreeWidget::keyPressEvent(event);
}

void CBasicListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    // The cue spans the whole row, not only the cell Qt repaints.
    viewport()->update();
}

void CBasicListCtrl::PaintFocusCue() {
    // Around the current row, or around the rows area while there is none.
    QRect around = viewport()->rect();
    bool onSelection = false;
    if (QTreeWidgetItem* current = currentItem()) {
        const QRect row = visualItemRect(current);
        const int right = columnCount() > 0 ? columnViewportPosition(columnCount() - 1) +
                                                  columnWidth(columnCount() - 1)
                                            : row.right() + 1;
        around = QRect(QPoint(0, row.top()), QPoint(right - 1, row.bottom() - 1));
        onSelection = current->isSelected();
    }
    QPainter painter(viewport());
    DrawFocusCue(painter, around,
                 palette().color(onSelection ? QPalette::HighlightedText : QPalette::Text));
}

void CBasicListCtrl::PaintBorder() {
    if ((m_nPaintMode & PAINT_BORDER) == 0) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgba(m_borderColor), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

void CBasicListCtrl::PaintGridLines() {
    QPainter painter(viewport());
    painter.setPen(QPen(QColor::fromRgba(kGridLineColor), 1.0));
    const QRect client = viewport()->rect();
    for (int column = 0; column < columnCount(); ++column) {
        const int right = columnViewportPosition(column) + columnWidth(column) - 1;
        if (columnWidth(column) > 0 && right >= 0) {
            painter.drawLine(right, client.top(), right, client.bottom());
        }
    }
    QTreeWidgetItem* first = topLevelItem(0);
    const int pitch = first != nullptr ? visualItemRect(first).height() : 0;
    if (pitch <= 0) {
        return;
    }
    // Row lines below the rows there are and on through the empty part, at the row pitch;
    // the rows scrolled out above are skipped without a walk.
    int y = visualItemRect(first).top() + pitch - 1;
    if (y < client.top()) {
        y += (client.top() - y + pitch - 1) / pitch * pitch;
    }
    for (; y <= client.bottom(); y += pitch) {
        painter.drawLine(client.left(), y, client.right(), y);
    }
}
