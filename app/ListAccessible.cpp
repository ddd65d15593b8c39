// SPDX-License-Identifier: MIT
#include "app/ListAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>

#include "skin/lists/BasicListCtrl.h"

namespace {

// One child of the table: a column title (row -1), a row (column 0), or a cell.
class CListItemAccessible : public QAccessibleInterface {
public:
    CListItemAccessible(CBasicListCtrl* list, QAccessibleInterface* table, int row, int column)
        : m_list(list), m_table(table), m_nRow(row), m_nColumn(column) {}

    bool isValid() const override {
        return m_list && m_nColumn < m_list->GetColumnCount() && m_nRow < m_list->GetItemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table->window(); }
    QAccessibleInterface* parent() const override { return m_table; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QAccessible::Role role() const override {
        if (m_nRow < 0) {
            return QAccessible::ColumnHeader;
        }
        return m_nColumn == 0 ? QAccessible::Row : QAccessible::Cell;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid()) {
            return QString();
        }
        if (m_nRow < 0) {
            return m_list->headerItem()->text(m_nColumn);
        }
        if (m_nColumn != 0) {
            return m_list->GetItemText(m_nRow, m_nColumn);
        }
        QStringList texts;
        for (int column = 0; column < m_list->GetColumnCount(); ++column) {
            texts << m_list->GetItemText(m_nRow, column);
        }
        return texts.join(QStringLiteral(", "));
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        if (m_nRow < 0) {
            const QHeaderView* header = m_list->header();
            const QRect section(header->sectionViewportPosition(m_nColumn), 0,
                                header->sectionSize(m_nColumn), header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        QTreeWidgetItem* item = m_list->topLevelItem(m_nRow);
        QRect area = m_list->visualItemRect(item);
        if (m_nColumn != 0) {
            area = m_list->visualRect(m_list->model()->index(m_nRow, m_nColumn));
        }
        return QRect(m_list->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (m_nRow < 0) {
            return state;
        }
        QTreeWidgetItem* item = m_list->topLevelItem(m_nRow);
        state.selectable = true;
        state.selected = item->isSelected();
        state.focusable = m_nColumn == 0;
        state.focused = m_nColumn == 0 && m_list->hasFocus() && m_list->currentItem() == item;
        state.invisible = !m_list->viewport()->rect().intersects(m_list->visualItemRect(item));
        return state;
    }

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

private:
    QPointer<CBasicListCtrl> m_list;
    QAccessibleInterface* m_table;
    int m_nRow;
    int m_nColumn;
};

class CListTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CListTableAccessible(CBasicListCtrl* list)
        : QAccessibleWidget(list, QAccessible::Table), m_list(list) {}

    ~CListTableAccessible() override {
        for (const QAccessible::Id id : std::as_const(m_items)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Columns() * (Rows() + 1); }

    QAccessibleInterface* child(int index) const override {
        const int columns = Columns();
        if (index < 0 || columns == 0 || index >= childCount()) {
            return nullptr;
        }
        return Item(index / columns - 1, index % columns);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const CListItemAccessible*>(child);
        if (item == nullptr || item->parent() != this) {
            return -1;
        }
        return (item->Row() + 1) * Columns() + item->Column();
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = m_list->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = m_list->indexAt(point);
        return index.isValid() ? Item(index.row(), 0) : nullptr;
    }

    // The table: rows of the list, its columns, its column titles.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && row < Rows() && column >= 0 && column < Columns() ? Item(row, column)
                                                                             : nullptr;
    }
    int columnCount() const override { return Columns(); }
    int rowCount() const override { return Rows(); }
    QString columnDescription(int column) const override {
        return m_list->headerItem()->text(column);
    }
    QString rowDescription(int /*row*/) const override { return QString(); }
    int selectedCellCount() const override {
        return static_cast<int>(selectedRows().size()) * Columns();
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows()) {
            for (int column = 0; column < Columns(); ++column) {
                cells << Item(row, column);
            }
        }
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (int row = m_list->GetNextSelectedItem(-1); row >= 0;
             row = m_list->GetNextSelectedItem(row)) {
            rows << row;
        }
        return rows;
    }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int row) const override {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        return item != nullptr && item->isSelected();
    }
    // The tools read the list; choosing a device stays the user's.
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

private:
    int Columns() const { return m_list ? m_list->GetColumnCount() : 0; }
    int Rows() const { return m_list ? m_list->GetItemCount() : 0; }

    // One object per place, kept while the table lives: the tools hold on to them by identity.
    QAccessibleInterface* Item(int row, int column) const {
        const quint64 key = (static_cast<quint64>(row + 1) << 32) | static_cast<quint32>(column);
        if (const auto found = m_items.constFind(key); found != m_items.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* item =
            new CListItemAccessible(m_list, const_cast<CListTableAccessible*>(this), row, column);
        m_items.insert(key, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    QPointer<CBasicListCtrl> m_list;
    mutable QHash<quint64, QAccessible::Id> m_items;
};

}  // namespace

QAccessibleInterface* CreateListAccessible(CBasicListCtrl* list) {
    return new CListTableAccessible(list);
}
