// SPDX-License-Identifier: MIT
#include "skin/tasklist/ShowTaskListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QWheelEvent>

#include "skin/frame/DialogItems.h"

namespace {

constexpr uint32_t kVScrollStyle = 0x50020001;
constexpr uint32_t kHScrollStyle = 0x50020000;
constexpr uint32_t kTipStyle = 0x50000000;
constexpr int32_t kTipPaintMode = PAINT_BGCOLOR | PAINT_BORDER;
constexpr int kTaskFontSize = 11;

}  // namespace

CShowTaskListCtrl::CShowTaskListCtrl(QWidget* parent) : CBasicDrawListCtrl(parent) {
    TakeOverHeader(m_header);
    // The list's own scroll bars never appear; the control runs its own.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);

    m_pTaskFont = std::make_unique<QFont>(QStringLiteral("Arial"));
    m_pTaskFont->setPixelSize(kTaskFontSize);

    const QRect client = viewport()->rect();
    CreateCtrlWindow(m_vScroll, kVScrollStyle,
                     {client.width() - m_nVScrollWidth, 0, client.width(), client.height()},
                     viewport(), VSCROLL_ID);
    m_vScroll.hide();
    CreateCtrlWindow(m_hScroll, kHScrollStyle,
                     {0, client.height() - m_nHScrollHeight, client.width(), client.height()},
                     viewport(), HSCROLL_ID);
    m_hScroll.hide();
    m_vScroll.setSingleStep(1);
    m_hScroll.setSingleStep(1);
    m_vScroll.installEventFilter(this);
    m_hScroll.installEventFilter(this);
    connect(&m_vScroll, &QScrollBar::valueChanged, this, [this] { RepaintRows(); });
    connect(&m_hScroll, &QScrollBar::valueChanged, this,
            [this](int position) { OnHorizontalPosition(position); });

    m_tip.m_nPaintMode = kTipPaintMode;
    m_tip.m_bgColor = m_tipFillColor;
    CreateCtrlWindow(m_tip, kTipStyle, {0, 0, 10, 10}, viewport(), TIP_ID);
    m_tip.m_textColor = m_tipTextColor;
    m_tip.hide();

    // Items and columns that come and go change what there is to scroll.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this] { ScheduleScrollBarUpdate(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { ScheduleScrollBarUpdate(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { ScheduleScrollBarUpdate(); });
    connect(&m_header, &QHeaderView::sectionResized, this, [this] { ScheduleScrollBarUpdate(); });
    connect(&m_header, &QHeaderView::sectionCountChanged, this,
            [this] { ScheduleScrollBarUpdate(); });
}

CShowTaskListCtrl::~CShowTaskListCtrl() {
    // The base destructors delete the model, which then signals a reset: by then this object is
    // no task list any more, so its handlers must be gone.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(&m_header, nullptr, this, nullptr);
    ReleaseHeader(m_header);
}

void CShowTaskListCtrl::OnSizeChanged(int cx, int cy) {
    UpdateScrollBars();
    RepaintRows();
    CBasicDrawListCtrl::OnSizeChanged(cx, cy);
}

TaskRowMetrics CShowTaskListCtrl::Metrics() const {
    return {m_nRowHeight, m_nSelRowHeight, m_nHeaderHeight};
}

int CShowTaskListCtrl::ContentWidth() const {
    int width = 0;
    for (int column = 0; column < columnCount(); ++column) {
        width += columnWidth(column);
    }
    return width;
}

void CShowTaskListCtrl::UpdateScrollBars() {
    m_bScrollBarUpdatePending = false;
    const int count = topLevelItemCount();
    const QRect client = viewport()->rect();
    const int contentHeight = TaskContentHeight(count, SingleSelectedRow(), Metrics());
    const int contentWidth = ContentWidth();
    const TaskScrollBarsShown shown =
        count == 0 ? TaskScrollBarsShown{}
                   : TaskScrollBarsFor(contentWidth, contentHeight, client.width(), client.height(),
                                       m_nHeaderHeight, m_nVScrollWidth, m_nHScrollHeight);

    const int vPage = client.height() - m_nHScrollHeight - m_nHeaderHeight;
    m_vScroll.setPageStep(qMax(vPage, 0));
    m_vScroll.setRange(0, qMax(contentHeight - vPage, 0));
    m_vScroll.setValue(0);
    const int hPage = client.width() - m_nVScrollWidth;
    m_hScroll.setPageStep(qMax(hPage, 0));
    m_hScroll.setRange(0, qMax(contentWidth - hPage, 0));
    m_hScroll.setValue(0);

    const int vHeight =
        client.height() - m_nHeaderHeight - (shown.bHorizontal ? m_nHScrollHeight : 0);
    m_vScroll.setGeometry(client.width() - m_nVScrollWidth, m_nHeaderHeight, m_nVScrollWidth,
                          vHeight);
    const int hWidth = client.width() - (shown.bVertical ? m_nVScrollWidth : 0);
    m_hScroll.setGeometry(0, client.height() - m_nHScrollHeight, hWidth, m_nHScrollHeight);
    m_vScroll.setVisible(shown.bVertical);
    m_hScroll.setVisible(shown.bHorizontal);
}

void CShowTaskListCtrl::ScheduleScrollBarUpdate() {
    if (m_bScrollBarUpdatePending) {
        return;
    }
    m_bScrollBarUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bScrollBarUpdatePending) {
                UpdateScrollBars();
                RepaintRows();
            }
        },
        Qt::QueuedConnection);
}

int CShowTaskListCtrl::SingleSelectedRow() const {
    const QItemSelection selection = selectionModel()->selection();
    int rows = 0;
    int row = -1;
    for (const QItemSelectionRange& range : selection) {
        rows += range.height();
        if (rows > 1) {
            return -1;
        }
        row = range.top();
    }
    return rows == 1 ? row : -1;
}

int CShowTaskListCtrl::RowAt(const QPoint& point) const {
    return TaskRowAt(point.y(), topLevelItemCount(), SingleSelectedRow(), Metrics(), VPos());
}

int CShowTaskListCtrl::ColumnAt(int x) const {
    int start = -HPos();
    for (int column = 0; column < columnCount(); ++column) {
        const int width = columnWidth(column);
        if (x >= start && x < start + width) {
            return column;
        }
        start += width;
    }
    return -1;
}

void CShowTaskListCtrl::ScrollVertically(int delta) {
    ScrollBy(m_vScroll, delta);
}

void CShowTaskListCtrl::ScrollHorizontally(int delta) {
    ScrollBy(m_hScroll, delta);
}

void CShowTaskListCtrl::ScrollBy(QScrollBar& bar, int delta) {
    bar.setValue(qBound(bar.minimum(), bar.value() + delta, bar.maximum()));
}

void CShowTaskListCtrl::OnHorizontalPosition(int position) {
    m_header.m_nScrollOffset = position;
    m_header.viewport()->repaint();
    RepaintRows();
}

void CShowTaskListCtrl::RepaintRows() {
    const QRect client = viewport()->rect();
    const int right = client.width() - (m_vScroll.isHidden() ? 0 : m_nVScrollWidth);
    const int bottom = client.height() - (m_hScroll.isHidden() ? 0 : m_nHScrollHeight);
    viewport()->repaint(QRect(0, m_nHeaderHeight, right, bottom - m_nHeaderHeight));
}

void CShowTaskListCtrl::SelectOnly(int row) {
    clearSelection();
    if (row >= 0) {
        SelectRows(row, row, false);
    }
}

void CShowTaskListCtrl::SelectRows(int first, int last, bool replace) {
    const QItemSelection rows(model()->index(first, 0), model()->index(last, 0));
    const auto command =
        replace ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
    selectionModel()->select(rows, command | QItemSelectionModel::Rows);
}

void CShowTaskListCtrl::LeftButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers) {
    const int row = RowAt(point);
    if (row < 0) {
        clearSelection();
        RepaintRows();
        m_bBanding = true;
        m_ptBandStart = point;
        return;
    }
    m_bBanding = false;
    if ((modifiers & Qt::ShiftModifier) != 0) {
        if (m_nAnchor < 0) {
            m_nAnchor = row;
        }
        SelectRows(qMin(row, m_nAnchor), qMax(row, m_nAnchor), true);
    } else if ((modifiers & Qt::ControlModifier) != 0) {
        selectionModel()->select(model()->index(row, 0),
                                 QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        m_nAnchor = row;
    } else {
        SelectOnly(row);
        m_nAnchor = row;
    }
    RepaintRows();
}

QRect CShowTaskListCtrl::BandRect() const {
    const QRect client = viewport()->rect();
    const int x = qBound(0, m_ptMouse.x(), client.width());
    const int y = qBound(m_nHeaderHeight, m_ptMouse.y(), client.height());
    const QPoint topLeft(qMin(x, m_ptBandStart.x()), qMin(y, m_ptBandStart.y()));
    const QPoint bottomRight(qMax(x, m_ptBandStart.x()), qMax(y, m_ptBandStart.y()));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void CShowTaskListCtrl::LeftButtonUp() {
    if (!m_bBanding) {
        return;
    }
    m_bBanding = false;
    // Every row whose lower edge lies below the band's top, through the last row.
    const int count = topLevelItemCount();
    const int first = m_nRowHeight > 0
                          ? qMax(0, (BandRect().top() - m_nHeaderHeight + VPos()) / m_nRowHeight)
                          : count;
    if (first < count) {
        SelectRows(first, count - 1, false);
    }
    RepaintRows();
}

void CShowTaskListCtrl::RightButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0) {
        return;
    }
    const int row = RowAt(point);
    if (row < 0 || !topLevelItem(row)->isSelected()) {
        SelectOnly(row);
        RepaintRows();
    }
}

void CShowTaskListCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        LeftButtonDown(point, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        RightButtonDown(point, event->modifiers());
    }
    event->accept();
}

void CShowTaskListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CShowTaskListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The band ends where the button comes up, also without a move before it.
    m_ptMouse = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        LeftButtonUp();
    } else if (event->button() == Qt::RightButton) {
        emit notifyParent(WM_TASKLIST_RCLICK, GetDlgCtrlID(this));
    }
    event->accept();
}

void CShowTaskListCtrl::mouseMoveEvent(QMouseEvent* event) {
    m_ptMouse = event->position().toPoint();
    // Qt reports the leave by itself once the pointer is inside.
    m_bMouseTracking = true;
    TrackHover(m_ptMouse);
    RepaintRows();
    event->accept();
}

bool CShowTaskListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        m_ptMouse = QPoint(-1, -1);
        m_ptHover = QPoint(-1, -1);
        m_bMouseTracking = false;
        RepaintRows();
    }
    return CBasicDrawListCtrl::viewportEvent(event);
}

void CShowTaskListCtrl::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (!m_vScroll.isHidden()) {
        ScrollVertically(-delta);
    } else if (!m_hScroll.isHidden()) {
        ScrollHorizontally(-delta);
    }
    HideTip();
    event->accept();
}

bool CShowTaskListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == &m_vScroll || watched == &m_hScroll) && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return CBasicDrawListCtrl::eventFilter(watched, event);
}

void CShowTaskListCtrl::selectionChanged(const QItemSelection& /*selected*/,
                                         const QItemSelection& /*deselected*/) {
    // Rows here have their own geometry; the whole client area follows a change.
    viewport()->update();
}
