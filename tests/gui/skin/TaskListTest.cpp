// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "skin/frame/DialogItems.h"
#include "skin/tasklist/ShowTaskListCtrl.h"
#include "skin/tasklist/TaskListGeometry.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

constexpr int kColumns = 17;

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& point, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)), button, buttons,
                      modifiers);
    QApplication::sendEvent(target, &event);
}

void MoveTo(QWidget* target, const QPoint& point, Qt::MouseButtons buttons = Qt::NoButton) {
    SendMouse(target, QEvent::MouseMove, point, Qt::NoButton, buttons);
}

void Wheel(QWidget* target, int delta) {
    const QPointF point(50, 50);
    QWheelEvent event(point, target->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class TaskListTest : public ::testing::Test {
protected:
    // A shown list whose client area is width x height, with `rows` items of kColumns columns,
    // each column `columnWidth` wide.
    void Build(int width, int height, int rows, int columnWidth = 20) {
        m_list.resize(width, height);
        for (int column = 0; column < kColumns; ++column) {
            m_list.InsertColumn(column, QString(), Qt::AlignLeft, columnWidth);
        }
        for (int row = 0; row < rows; ++row) {
            m_list.InsertItem(row, QStringLiteral("task %1").arg(row));
        }
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
        m_list.UpdateScrollBars();
    }

    QWidget* Client() { return m_list.viewport(); }

    void Click(int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(Client(), Qt::LeftButton, modifiers, QPoint(40, y));
    }

    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int row = m_list.GetNextSelectedItem(-1); row >= 0;
             row = m_list.GetNextSelectedItem(row)) {
            rows.push_back(row);
        }
        return rows;
    }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
    CShowTaskListCtrl m_list;
};

TEST_F(TaskListTest, RowAtAPointWithRowsOfThirtyUnderAHeaderOfTwenty) {
    Build(300, 400, 10);
    const struct {
        int y;
        int row;
    } cases[] = {{25, 0}, {50, 1}, {5, 0}, {49, 0}, {319, 9}, {320, -1}, {-15, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_list.RowAt(QPoint(40, c.y)), c.row) << "y " << c.y;
    }
}

TEST_F(TaskListTest, RowGeometryMakesRoomForATallerOnlySelectedRow) {
    const TaskRowMetrics metrics{30, 50, 20};
    // Row 2 is the only selected row and 50 high: rows 0-1 at 20 and 50, row 2 at 80-129,
    // row 3 at 130.
    EXPECT_EQ(TaskRowTop(1, 2, metrics, 0), 50);
    EXPECT_EQ(TaskRowBottom(2, 2, metrics, 0), 129);
    EXPECT_EQ(TaskRowTop(3, 2, metrics, 0), 130);
    EXPECT_EQ(TaskRowTop(3, 2, metrics, 40), 90);
    const struct {
        int y;
        int row;
    } cases[] = {{79, 1}, {80, 2}, {129, 2}, {130, 3}, {159, 3}, {160, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(TaskRowAt(c.y, 10, 2, metrics, 0), c.row) << "y " << c.y;
        EXPECT_EQ(TaskRowBandAt(c.y, 2, metrics, 0), c.row) << "y " << c.y;
    }
    EXPECT_EQ(TaskContentHeight(10, 2, metrics), 320);
    EXPECT_EQ(TaskContentHeight(10, -1, metrics), 300);
}

TEST_F(TaskListTest, ShiftAndCtrlSelection) {
    Build(300, 400, 10);
    Click(5 * 30 + 35, Qt::ShiftModifier);  // row 5, no anchor yet
    EXPECT_EQ(Selected(), std::vector<int>({5}));
    EXPECT_EQ(m_list.m_nAnchor, 5);
    Click(2 * 30 + 35, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(m_list.m_nAnchor, 5);

    Click(8 * 30 + 35, Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector<int>({2, 3, 4, 5, 8}));
    EXPECT_EQ(m_list.m_nAnchor, 8);
    Click(3 * 30 + 35, Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector<int>({2, 4, 5, 8}));
    Click(7 * 30 + 35, Qt::ShiftModifier);  // from the Ctrl-click anchor 3
    EXPECT_EQ(Selected(), std::vector<int>({3, 4, 5, 6, 7}));

    Click(1 * 30 + 35);
    EXPECT_EQ(Selected(), std::vector<int>({1}));
    Click(380);  // off the rows
    EXPECT_TRUE(Selected().empty());
}

TEST_F(TaskListTest, BandReleasedWithItsTopInRowThreeSelectsRowThreeToTheLast) {
    Build(300, 400, 10);
    const struct {
        int startY;
        int endY;
        std::vector<int> selected;
    } cases[] = {
        {380, 3 * 30 + 25, {3, 4, 5, 6, 7, 8, 9}},  // dragged up into row 3
        {330, 3 * 30 + 48, {3, 4, 5, 6, 7, 8, 9}},  // a shorter band, top still in row 3
        {390, 335, {}},                             // wholly below the last row
        {390, 9 * 30 + 21, {9}},
    };
    for (const auto& c : cases) {
        m_list.clearSelection();
        SendMouse(Client(), QEvent::MouseButtonPress, QPoint(200, c.startY), Qt::LeftButton,
                  Qt::LeftButton);
        MoveTo(Client(), QPoint(30, c.endY), Qt::LeftButton);
        SendMouse(Client(), QEvent::MouseButtonRelease, QPoint(30, c.endY), Qt::LeftButton,
                  Qt::NoButton);
        EXPECT_EQ(Selected(), c.selected) << c.startY << " to " << c.endY;
        EXPECT_FALSE(m_list.m_bBanding);
    }
}

TEST_F(TaskListTest, StatusIconSlices) {
    const struct {
        const char* status;
        const char* column14;
        const char* column16;
        int slice;
    } cases[] = {
        {"R", "", "", 0}, {"R", "", "1", 4}, {"R", "x", "2", 0}, {"W", "", "", 2},
        {"S", "", "", 1}, {"C", "", "", 5},  {"P", "", "", 6},   {"E", "", "", 3},
        {"J", "", "", 4}, {"D", "", "", 3},  {"X", "", "", -1},  {"X", "busy", "", 3},
        {"", "", "", -1}, {"r", "", "", -1},
    };
    // The same table on the pixels: an 8 x 8 slice per status at (10, row top + 6).
    Build(400, 120, 1);
    m_list.SetBgImage(WriteStrip(m_dir, QStringLiteral("icons.png"), 7, 8, 8), 7, 0, 0);
    for (const auto& c : cases) {
        const QString status = QString::fromUtf8(c.status);
        const QString column14 = QString::fromUtf8(c.column14);
        const QString column16 = QString::fromUtf8(c.column16);
        EXPECT_EQ(TaskStatusSlice(status, column14, column16), c.slice) << c.status;
        m_list.SetItemText(0, 2, status);
        m_list.SetItemText(0, 14, column14);
        m_list.SetItemText(0, 16, column16);
        const QRgb icon = Grab(*Client()).pixel(13, 20 + 6 + 3);
        EXPECT_EQ(icon, c.slice >= 0 ? kSliceColors[c.slice] : 0xFFFFFFFF) << c.status;
    }
}

TEST_F(TaskListTest, JobProgressTextIsColumnFiveWithAPercentSign) {
    Build(400, 120, 2, 0);
    m_list.header()->resizeSection(6, 60);
    m_list.SetTextFont(QStringLiteral("Tahoma"), 12);
    m_list.SetItemText(0, 2, QStringLiteral("J"));
    m_list.SetItemText(0, 5, QStringLiteral("45"));
    m_list.SetItemText(1, 2, QStringLiteral("X"));
    // With the bar geometry left at 0 the text is centred on the cell's top-left corner.
    const QImage image = Grab(*Client());
    EXPECT_FALSE(InkBounds(image.copy(0, 20, 400, 30), 0xFFFFFFFF).isEmpty());
    EXPECT_TRUE(InkBounds(image.copy(0, 51, 400, 29), 0xFFFFFFFF).isEmpty());
}

TEST_F(TaskListTest, RowsShowTheirFillSeparatorCellTextProgressAndBand) {
    constexpr QRgb kWhite = 0xFFFFFFFF;
    Build(300, 200, 3, 0);
    m_list.header()->resizeSection(0, 100);
    m_list.header()->resizeSection(6, 60);
    m_list.SetTextFont(QStringLiteral("Tahoma"), 12);
    m_list.SetItemText(0, 2, QStringLiteral("J"));
    m_list.SetItemText(0, 5, QStringLiteral("45"));
    m_list.m_nBarY = 5;
    m_list.m_nBarWidth = 60;
    m_list.m_nBarHeight = 20;
    m_list.SetItemText(1, 0, QStringLiteral("Name"));
    m_list.selectionModel()->select(m_list.model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QImage image = Grab(*Client());

    // Rows 0, 1 and 2 begin at 20, 50 and 80, each under a line in the separator colour.
    EXPECT_EQ(image.pixel(250, 49), m_list.m_lineColor);
    EXPECT_EQ(image.pixel(250, 48), kWhite);
    EXPECT_EQ(image.pixel(250, 90), m_list.m_selFillColor) << "the selected row";
    EXPECT_EQ(image.pixel(250, 60), kWhite);

    // Cell text is centred in a 16-pixel band 8 pixels below the row's top.
    const QRect name = InkBounds(image.copy(0, 50, 100, 29), kWhite).translated(0, 50);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_GE(name.top(), 58);
    EXPECT_LE(name.bottom(), 73);

    // The job's progress text is column 5 and a percent sign, centred on the bar.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(kWhite);
    {
        QPainter painter(&expected);
        painter.setFont(*m_list.m_pTaskFont);
        painter.setPen(QColor::fromRgba(m_list.m_textColor));
        painter.drawText(QRect(100, 25, 60, 20),
                         Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine,
                         QStringLiteral("45%"));
    }
    const QRect bar(100, 20, 60, 29);
    EXPECT_EQ(InkBounds(image.copy(bar), kWhite), InkBounds(expected.copy(bar), kWhite));

    // A band dragged below the rows is filled with the band colour over the rows' background.
    SendMouse(Client(), QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    MoveTo(Client(), QPoint(250, 170), Qt::LeftButton);
    ASSERT_TRUE(m_list.m_bBanding);
    QImage band(1, 1, QImage::Format_RGB32);
    band.fill(kWhite);
    QPainter(&band).fillRect(band.rect(), QColor::fromRgba(m_list.m_bandFillColor));
    const QImage dragged = Grab(*Client());
    EXPECT_EQ(dragged.pixel(225, 160), band.pixel(0, 0));
    EXPECT_EQ(dragged.pixel(225, 140), kWhite);
    SendMouse(Client(), QEvent::MouseButtonRelease, QPoint(250, 170), Qt::LeftButton, Qt::NoButton);
}

TEST_F(TaskListTest, ScrollBarVisibilityTable) {
    // Client 200 x 200, header 20, bars 16: rows fit in 180 alone, 164 beside a horizontal bar;
    // columns fit in 200 alone, 184 beside a vertical bar.
    const struct {
        int height;
        int width;
        TaskScrollBarsShown shown;
    } cases[] = {
        {181, 201, {true, true}},  {181, 190, {true, true}},   {181, 184, {true, false}},
        {170, 201, {true, true}},  {170, 190, {false, false}}, {170, 184, {false, false}},
        {164, 201, {false, true}}, {164, 190, {false, false}}, {164, 100, {false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TaskScrollBarsFor(c.width, c.height, 200, 200, 20, 16, 16), c.shown)
            << c.height << " x " << c.width;
    }
}

TEST_F(TaskListTest, ScrollBarsOfTheListFollowTheContent) {
    Build(200, 200, 19, 10);
    ASSERT_EQ(Client()->size(), QSize(200, 200));
    m_list.m_nRowHeight = 10;
    m_list.m_nSelRowHeight = 10;
    // 190 rows high, 10 more than the rows area, 170 wide: the vertical bar only.
    m_list.UpdateScrollBars();
    EXPECT_FALSE(m_list.m_vScroll.isHidden());
    EXPECT_TRUE(m_list.m_hScroll.isHidden());
    EXPECT_EQ(m_list.m_vScroll.geometry(), QRect(184, 20, 16, 180));
    EXPECT_EQ(m_list.m_vScroll.maximum(), 190 - 164);

    // 170 high (fits only without a horizontal bar), 190 wide (only without a vertical bar).
    delete m_list.takeTopLevelItem(0);  // taken items belong to the caller
    delete m_list.takeTopLevelItem(0);
    m_list.header()->resizeSection(0, 30);
    m_list.UpdateScrollBars();
    EXPECT_TRUE(m_list.m_vScroll.isHidden());
    EXPECT_TRUE(m_list.m_hScroll.isHidden());

    m_list.header()->resizeSection(0, 100);  // 260 wide
    m_list.UpdateScrollBars();
    EXPECT_FALSE(m_list.m_vScroll.isHidden());
    EXPECT_FALSE(m_list.m_hScroll.isHidden());
    EXPECT_EQ(m_list.m_vScroll.geometry(), QRect(184, 20, 16, 164));
    EXPECT_EQ(m_list.m_hScroll.geometry(), QRect(0, 184, 184, 16));

    m_list.DeleteAllItems();
    m_list.UpdateScrollBars();
    EXPECT_TRUE(m_list.m_vScroll.isHidden());
    EXPECT_TRUE(m_list.m_hScroll.isHidden());
}

TEST_F(TaskListTest, WheelScrollsByItsDeltaClampedAtBothEnds) {
    Build(200, 200, 100, 10);
    ASSERT_FALSE(m_list.m_vScroll.isHidden());
    const int last = 100 * 30 - (200 - 16 - 20);
    Wheel(Client(), -120);
    EXPECT_EQ(m_list.m_vScroll.value(), 120);
    EXPECT_EQ(m_list.RowAt(QPoint(5, 25)), 4);  // 25 + 120 - 20 = 125: row 4
    Wheel(Client(), 120);
    Wheel(Client(), 120);
    EXPECT_EQ(m_list.m_vScroll.value(), 0);
    for (int notch = 0; notch < 30; ++notch) {
        Wheel(Client(), -120);
    }
    EXPECT_EQ(m_list.m_vScroll.value(), last);

    // Over the scroll bar itself a notch moves the rows just as far.
    Wheel(&m_list.m_vScroll, 120);
    EXPECT_EQ(m_list.m_vScroll.value(), last - 120);
}

TEST_F(TaskListTest, HorizontalScrollMovesTheHeaderDividersAlong) {
    Build(200, 200, 2, 40);
    ASSERT_FALSE(m_list.m_hScroll.isHidden());
    EXPECT_TRUE(m_list.m_vScroll.isHidden());
    m_list.m_header.SetClipImage(WriteStrip(m_dir, QStringLiteral("divider.png"), 1, 1, 12));
    const QRgb divider = kSliceColors[0];
    // The dividers stand at each column's right edge, from one pixel above the header's top.
    QImage header = Grab(m_list.m_header);
    EXPECT_EQ(header.pixel(40, 0), divider);
    EXPECT_EQ(header.pixel(40, 10), divider);
    EXPECT_NE(header.pixel(40, 11), divider);
    EXPECT_NE(header.pixel(10, 5), divider);

    Wheel(Client(), -30);
    EXPECT_EQ(m_list.m_hScroll.value(), 30);
    EXPECT_EQ(m_list.m_header.m_nScrollOffset, 30);
    EXPECT_EQ(m_list.ColumnAt(15), 1);  // 15 + 30 = 45 lies in column 1
    header = Grab(m_list.m_header);
    EXPECT_EQ(header.pixel(10, 5), divider);
    EXPECT_EQ(header.pixel(50, 5), divider);
    EXPECT_NE(header.pixel(40, 5), divider);
}

TEST_F(TaskListTest, HorizontalScrollMovesCellsAndIconsAlong) {
    constexpr QRgb kWhite = 0xFFFFFFFF;
    Build(200, 200, 1, 40);
    m_list.SetTextFont(QStringLiteral("Tahoma"), 12);
    m_list.SetBgImage(WriteStrip(m_dir, QStringLiteral("icons.png"), 3, 8, 8), 3, 0, 0);
    m_list.SetItemText(0, 0, QString());
    m_list.SetItemText(0, 1, QStringLiteral("W"));
    m_list.SetItemText(0, 2, QStringLiteral("W"));  // status W: slice 2 at (10, 26)
    const QRect row(0, 20, 200, 30);
    const QImage before = Grab(*Client()).copy(row);
    ASSERT_EQ(before.pixel(13, 9), kSliceColors[2]);
    const QRect text = InkBounds(before.copy(40, 0, 40, 30), kWhite).translated(40, 0);
    ASSERT_FALSE(text.isEmpty());

    Wheel(Client(), -5);
    ASSERT_EQ(m_list.m_hScroll.value(), 5);
    const QImage after = Grab(*Client()).copy(row);
    EXPECT_EQ(after.pixel(8, 9), kSliceColors[2]) << "the icon moved 5 to the left";
    EXPECT_EQ(after.pixel(16, 9), kWhite);
    EXPECT_EQ(InkBounds(after.copy(35, 0, 40, 30), kWhite).translated(35, 0),
              text.translated(-5, 0));
}

TEST_F(TaskListTest, HeaderFillsTheBandAboveTheRowsWithItsGradient) {
    Build(200, 200, 2, 40);
    EXPECT_EQ(m_list.m_header.geometry(), QRect(0, 0, 200, 20));
    const QImage header = Grab(m_list.m_header);
    // The gradient is sampled at pixel centres, so the edge rows come within a step of its ends.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    EXPECT_TRUE(near(header.pixel(100, 0), 0xFFA9BED3)) << std::hex << header.pixel(100, 0);
    EXPECT_TRUE(near(header.pixel(100, 19), 0xFFD9EAF6)) << std::hex << header.pixel(100, 19);
}

TEST_F(TaskListTest, TipShowsOncePerCellAfterTheHoverDelay) {
    Build(300, 300, 3, 60);
    m_list.SetTextFont(QStringLiteral("Tahoma"), 12);
    m_list.SetItemText(0, 0, QStringLiteral("a task name far too long for its narrow column"));
    m_list.SetItemText(1, 0, QStringLiteral("ok"));
    m_list.SetItemText(2, 0, QStringLiteral("another name that does not fit either"));

    MoveTo(Client(), QPoint(20, 30));
    EXPECT_TRUE(m_list.IsTimerRunning(CShowTaskListCtrl::TIMER_HOVER_DELAY));
    EXPECT_FALSE(m_list.m_tip.isVisible());
    m_list.OnTimer(CShowTaskListCtrl::TIMER_HOVER_DELAY);
    EXPECT_TRUE(m_list.m_tip.isVisible());
    EXPECT_EQ(m_list.m_tip.pos(), QPoint(20, 51));
    EXPECT_EQ(m_list.m_tip.m_pszText, m_list.GetItemText(0, 0));
    EXPECT_TRUE(m_list.IsTimerRunning(CShowTaskListCtrl::TIMER_TIP_LIFE));
    EXPECT_TRUE(m_list.IsTimerRunning(CShowTaskListCtrl::TIMER_TIP_CHECK));
    // The tip's own look: a white border around its fill colour.
    const QImage tip = Grab(m_list.m_tip);
    EXPECT_EQ(tip.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(tip.pixel(1, 1), m_list.m_tipFillColor);
    m_list.OnTimer(CShowTaskListCtrl::TIMER_TIP_CHECK);
    EXPECT_TRUE(m_list.m_tip.isVisible()) << "the pointer is still on a row";
    m_list.m_ptMouse = QPoint(24, 250);  // as when the rows scroll away under it
    m_list.OnTimer(CShowTaskListCtrl::TIMER_TIP_CHECK);
    EXPECT_FALSE(m_list.m_tip.isVisible());

    m_list.OnTimer(CShowTaskListCtrl::TIMER_TIP_LIFE);
    EXPECT_FALSE(m_list.m_tip.isVisible());
    MoveTo(Client(), QPoint(24, 31));  // same cell: not again
    m_list.OnTimer(CShowTaskListCtrl::TIMER_HOVER_DELAY);
    EXPECT_FALSE(m_list.m_tip.isVisible());

    MoveTo(Client(), QPoint(24, 60));  // a cell whose text fits: no tip
    m_list.OnTimer(CShowTaskListCtrl::TIMER_HOVER_DELAY);
    EXPECT_FALSE(m_list.m_tip.isVisible());
    EXPECT_FALSE(m_list.IsTimerRunning(CShowTaskListCtrl::TIMER_HOVER_DELAY));

    MoveTo(Client(), QPoint(24, 31));  // back in the first cell: shown again
    m_list.OnTimer(CShowTaskListCtrl::TIMER_HOVER_DELAY);
    EXPECT_TRUE(m_list.m_tip.isVisible());
    MoveTo(Client(), QPoint(24, 250));  // off the rows
    EXPECT_FALSE(m_list.m_tip.isVisible());
}

TEST_F(TaskListTest, TipWaitsForThePointerToRestAndGoesWithTheWheel) {
    Build(300, 300, 3, 60);
    m_list.SetTextFont(QStringLiteral("Tahoma"), 12);
    m_list.SetItemText(2, 0, QStringLiteral("another name that does not fit either"));
    MoveTo(Client(), QPoint(20, 85));
    EXPECT_FALSE(m_list.m_tip.isVisible());
    const QDeadlineTimer deadline(5000);
    while (!m_list.m_tip.isVisible() && !deadline.hasExpired()) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(m_list.m_tip.isVisible());
    Wheel(Client(), -120);
    EXPECT_FALSE(m_list.m_tip.isVisible());

    // A pointer that left the list before the delay ran out gets no tip.
    MoveTo(m_list.viewport(), QPoint(30, 30));
    MoveTo(m_list.viewport(), QPoint(30, 85));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Client(), &leave);
    m_list.OnTimer(CShowTaskListCtrl::TIMER_HOVER_DELAY);
    EXPECT_FALSE(m_list.m_tip.isVisible());
}

TEST_F(TaskListTest, RightButtonSelectsTheRowAndTellsTheParent) {
    Build(300, 300, 5);
    SetDlgCtrlID(m_list, 2110);
    QSignalSpy spy(&m_list, &CShowTaskListCtrl::notifyParent);
    Click(2 * 30 + 35);
    Click(3 * 30 + 35, Qt::ShiftModifier);
    QTest::mouseClick(Client(), Qt::RightButton, Qt::NoModifier, QPoint(40, 3 * 30 + 35));
    EXPECT_EQ(Selected(), std::vector<int>({2, 3}));  // a selected row keeps the selection
    QTest::mouseClick(Client(), Qt::RightButton, Qt::NoModifier, QPoint(40, 4 * 30 + 35));
    EXPECT_EQ(Selected(), std::vector<int>({4}));
    for (const Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::ShiftModifier}) {
        QTest::mouseClick(Client(), Qt::RightButton, held, QPoint(40, 1 * 30 + 35));
        EXPECT_EQ(Selected(), std::vector<int>({4})) << "Ctrl or Shift keeps the selection";
    }
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), WM_TASKLIST_RCLICK);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 2110);
}

}  // namespace
