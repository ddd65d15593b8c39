// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHeaderView>
#include <QMenu>
#include <QRawFont>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTranslator>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/FarsweepDlg.h"
#include "app/QtTranslation.h"
#include "app/WorkingFolder.h"
#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/DeviceRegistry.h"
#include "platform/Language.h"
#include "skin/buttons/BasicButton.h"
#include "skin/frame/BasicCtrl.h"
#include "skin/frame/BasicLayoutFrame.h"
#include "skin/frame/DialogItems.h"
#include "skin/frame/LayoutFonts.h"
#include "skin/lists/StandardListCtrl.h"
#include "tests/support/LinuxByNature.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestLanguage.h"

namespace {

void RemoveProgramTranslations() {
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

DeviceRecord Device(const char* host, const char* ip, const char* product,
                    const char* vendor = "KAVEM") {
    const std::string id = std::string("id-") + ip;
    return MakeDeviceRecord(
        {.id = id, .ip = ip, .host = host, .product = product, .vendor = vendor});
}

// A dialog on the shipped English layout in a private base folder; searches are only counted.
class FarsweepDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_base.isValid());
        qputenv("LUMISCA_BASE_DIR", QFile::encodeName(m_base.path()));
        qputenv("LANG", "en_US.UTF-8");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        ASSERT_TRUE(PrepareWorkingFolder());
        CDeviceRegistry::GetInstance().Clear();
        // As the program starts: the layout's faces mapped to installed ones.
        InstallLayoutFonts();
    }
    void TearDown() override {
        m_dialog.reset();
        // What the system still sends for the dialog is handled before the application ends:
        // Windows hands a pointer's move over a little later, and left in Qt's queue it would
        // reach the next test's application with a pointing device that is gone.
        QTest::qWait(50);
    }

    // Without a layout the window has no size, so it is never exposed.
    void Open(bool waitExposed = true) {
        m_dialog = std::make_unique<CFarsweepDlg>(
            [this] {
                ++m_nSearches;
                // A device that answers at once; the dialog shows it at the first tick.
                for (const DeviceRecord& record : m_answers) {
                    CDeviceRegistry::GetInstance().AddOrUpdate(record);
                }
            },
            [this] { return m_problems; });
        m_dialog->show();
        if (waitExposed) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        }
    }

    CStandardListCtrl* List() const {
        return dynamic_cast<CStandardListCtrl*>(m_dialog->FindListCtrl(2105));
    }
    CBasicButton* Button(int id) const { return m_dialog->FindButtonCtrl(id); }
    bool WaitShown() const { return m_dialog->FindStaticCtrl(2106)->isVisible(); }
    QString WaitText() const {
        return m_dialog->FindStaticCtrl(2106)->m_pszText.value_or(QString());
    }
    QStringList Addresses() const {
        QStringList addresses;
        for (int row = 0; row < List()->GetItemCount(); ++row) {
            addresses << List()->GetItemText(row, 1);
        }
        return addresses;
    }
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_dialog->OnTimer(WAIT_TIMER_ID);
        }
    }
    // As a desktop delivers it: press, release, double-click press, release.
    static void DoubleClick(QWidget* widget, QPoint point) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    }
    QPoint RowCentre(int row) const {
        return List()->visualItemRect(List()->topLevelItem(row)).center();
    }
    // The pointer's move is delivered at once: left queued, it would reach the next test's
    // application.
    static void PointAt(const QPoint& global) {
        QCursor::setPos(global);
        QCoreApplication::processEvents();
    }
    void ClickHeader(int column) const {
        QHeaderView* header = List()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, 5));
    }

    CTestApplication<QApplication> m_app;
    QTemporaryDir m_base;
    std::unique_ptr<CFarsweepDlg> m_dialog;
    std::vector<DeviceRecord> m_answers;
    std::vector<SearchProblem> m_problems;
    int m_nSearches = 0;
};

// The tests that take languages; the Windows build runs them once in each (see TestLanguage.h).
class FarsweepDlgLanguageTest : public FarsweepDlgTest {};

TEST_F(FarsweepDlgTest, OpensShapedAndTitledAndSearchesOnce) {
    Open();
    EXPECT_TRUE(m_dialog->IsLayoutReady());
    EXPECT_EQ(m_dialog->windowTitle(), "Lumisca");
    EXPECT_EQ(m_dialog->size(), QSize(328, 245));
    EXPECT_EQ(m_nSearches, 1);
    EXPECT_TRUE(m_dialog->IsWaitTimerActive());
    // The two upper corners are cut, the lower ones are not.
    const QRegion shape = m_dialog->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(327, 0)));
    EXPECT_TRUE(shape.contains(QPoint(5, 0)));
    EXPECT_TRUE(shape.contains(QPoint(0, 244)));
    EXPECT_TRUE(shape.contains(QPoint(327, 244)));
}

TEST_F(FarsweepDlgTest, ColumnsOfTheDeviceList) {
    Open();
    CStandardListCtrl* list = List();
    ASSERT_EQ(list->GetColumnCount(), 3);
    const char* titles[] = {"Host Name", "IP Address", "Device Type"};
    const int widths[] = {96, 122, 88};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), titles[column]);
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(list->GetExtendedStyle() & 0x23u, 0x23u);
    EXPECT_FLOAT_EQ(list->m_header.m_fHeightScale, 0.9f);
    EXPECT_EQ(list->m_header.m_textColor, 0xFFF4F5F7u);
}

SearchProblem NoPrivilegeForPort67() {
    DiscoveryStatus status;
    SearchStatus broadcast;
    broadcast.port = 67;
    broadcast.setUpError = std::make_error_code(std::errc::permission_denied);
    status.searches = {broadcast};
    status.port67Helper = {"/usr/libexec/lumisca/lumisca-port67", true, true, {}};
    return ListSearchProblems(status).at(0);
}

// After the countdown the waiting text's place says what the search found and, in a few
// words, what kept a search from going out; the tooltip has the whole of it with the fix.
// Assistive tools hear the end once: one new name, when the countdown ends.
TEST_F(FarsweepDlgLanguageTest, TheEndOfASearchSaysWhatItFoundAndWhy) {
    struct Case {
        const char* lang;
        std::vector<DeviceRecord> answers;
        std::vector<SearchProblem> problems;
        const char16_t* line;
        const char* inTooltip;
    };
    const Case cases[] = {
        {"en_US.UTF-8", {Device("nas-a", "198.18.0.10", "P1")}, {}, u"Devices found: 1", ""},
        {"en_US.UTF-8",
         {},
         {NoPrivilegeForPort67()},
         u"No devices found; port 67 not allowed",
         "sudo setcap cap_net_bind_service=ep '/usr/libexec/lumisca/lumisca-port67'"},
        {"zh_CN.UTF-8",
         {Device("nas-a", "198.18.0.10", "P1")},
         {NoPrivilegeForPort67()},
         u"找到设备：1 台；端口 67 无权限",
         "sudo setcap"},
        {"ja_JP.UTF-8", {}, {}, u"デバイスが見つかりません", ""},
    };
    for (const Case& c : cases) {
        if (!UseTestLanguage(c.lang)) {
            continue;
        }
        ASSERT_TRUE(PrepareWorkingFolder());
        InstallProgramTranslation(GetUiLanguageIndex());
        m_answers = c.answers;
        m_problems = c.problems;
        Open();
        QAccessibleInterface* wait =
            QAccessible::queryAccessibleInterface(m_dialog->FindStaticCtrl(2106));
        Tick(kWaitTicks - 1);
        const QString countdown = wait->text(QAccessible::Name);
        Tick();
        EXPECT_TRUE(WaitShown()) << c.lang;
        EXPECT_EQ(WaitText(), QString::fromUtf16(c.line)) << c.lang;
        EXPECT_EQ(wait->text(QAccessible::Name), QString::fromUtf16(c.line)) << c.lang;
        EXPECT_NE(countdown, wait->text(QAccessible::Name));
        const QString tooltip = m_dialog->FindStaticCtrl(2106)->toolTip();
        EXPECT_EQ(tooltip.isEmpty(), c.problems.empty()) << c.lang;
        EXPECT_TRUE(tooltip.contains(QString::fromUtf8(c.inTooltip).toHtmlEscaped())) << c.lang;
        EXPECT_TRUE(Button(2108)->isEnabled());
        // A new search takes the place back for its countdown.
        QTest::mouseClick(Button(2108), Qt::LeftButton);
        EXPECT_TRUE(m_dialog->FindStaticCtrl(2106)->toolTip().isEmpty());
        RemoveProgramTranslations();
    }
}

TEST_F(FarsweepDlgTest, CountdownRunsFromTenToOneThenEnablesRefresh) {
    Open();
    EXPECT_EQ(WaitText(), "Searching new devices, please wait 10s...");
    EXPECT_TRUE(WaitShown());
    EXPECT_FALSE(Button(2108)->isEnabled());
    EXPECT_FALSE(Button(2107)->isEnabled());
    EXPECT_FALSE(Button(2109)->isEnabled());
    for (int seconds = 9; seconds >= 1; --seconds) {
        Tick();
        EXPECT_EQ(WaitText(), QString("Searching new devices, please wait %1s...").arg(seconds));
        EXPECT_FALSE(Button(2108)->isEnabled());
    }
    Tick();
    EXPECT_EQ(WaitText(), "No devices found");
    EXPECT_TRUE(Button(2108)->isEnabled());
    EXPECT_FALSE(m_dialog->IsWaitTimerActive());
    EXPECT_EQ(m_dialog->m_nWaitTick, 1);
}

TEST_F(FarsweepDlgTest, ListFillsDuringTheCountdownOnly) {
    m_answers = {Device("nas-a", "198.18.0.10", "P1")};
    Open();
    EXPECT_TRUE(Addresses().isEmpty());
    Tick();
    EXPECT_EQ(Addresses(), QStringList{"198.18.0.10"});
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.AddOrUpdate(Device("nas-b", "198.18.0.11", "P2"));
    registry.AddOrUpdate(Device("other", "198.18.0.12", "X", "ELSEWHERE"));
    // A changed host name of a listed address changes nothing; a good-bye removes nothing.
    registry.AddOrUpdate(Device("renamed", "198.18.0.10", "P1"));
    Tick();
    EXPECT_EQ(Addresses(), (QStringList{"198.18.0.10", "198.18.0.11"}));
    EXPECT_EQ(List()->GetItemText(0, 0), "nas-a");
    registry.Remove("id-198.18.0.11");
    Tick();
    EXPECT_EQ(Addresses(), (QStringList{"198.18.0.10", "198.18.0.11"}));
    Tick(6);
    registry.AddOrUpdate(Device("late", "198.18.0.13", "P3"));
    Tick();  // the tenth tick ends the countdown without a last update
    EXPECT_FALSE(m_dialog->IsWaitTimerActive());
    QTest::qWait(1500);
    EXPECT_EQ(Addresses().size(), 2);
}

TEST_F(FarsweepDlgTest, RebuildListsTheRegistryInItsOrder) {
    Open();
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.AddOrUpdate(Device("first", "198.18.0.21", "P1"));
    registry.AddOrUpdate(Device("second", "198.18.0.22", "P1"));
    registry.AddOrUpdate(Device("third", "198.18.0.23", "P1"));
    m_dialog->RebuildDeviceList();
    EXPECT_EQ(Addresses(), (QStringList{"198.18.0.21", "198.18.0.22", "198.18.0.23"}));
}

// Devices found later never move the rows the user is aiming at: unsorted they come at the
// end; sorted, the view keeps the row under the pointer (else the selected one) in its place.
TEST_F(FarsweepDlgTest, NewDevicesLeaveTheRowsUnderThePointerAndTheSelectionInPlace) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    for (int i = 0; i < 3; ++i) {
        m_answers.push_back(Device(qPrintable(QString("nas-%1").arg(i)),
                                   qPrintable(QString("198.18.0.%1").arg(20 + i)), "P1"));
    }
    Open();
    Tick();
    QWidget* rows = List()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, RowCentre(1));
    const QString selected = m_dialog->GetSelectedAddress();
    PointAt(rows->mapToGlobal(RowCentre(2)));
    const QString pointed = List()->itemAt(RowCentre(2))->text(1);
    registry.AddOrUpdate(Device("aaa-new", "198.18.0.2", "P1"));
    Tick();
    EXPECT_EQ(Addresses().size(), 4);
    EXPECT_EQ(List()->itemAt(RowCentre(1))->text(1), selected);
    EXPECT_EQ(List()->itemAt(RowCentre(2))->text(1), pointed);

    // Enough rows to scroll, sorted by host name, the pointer on a row in the middle; every
    // new device sorts in above it.
    for (int i = 0; i < 30; ++i) {
        registry.AddOrUpdate(Device(qPrintable(QString("nas-%1").arg(100 + i)),
                                    qPrintable(QString("198.18.1.%1").arg(i)), "P1"));
    }
    Tick();
    ClickHeader(0);
    List()->scrollToItem(List()->topLevelItem(20), QAbstractItemView::PositionAtCenter);
    const QPoint aim = rows->rect().center();
    PointAt(rows->mapToGlobal(aim));
    const QString aimed = List()->itemAt(aim)->text(1);
    for (int i = 0; i < 5; ++i) {
        registry.AddOrUpdate(Device(qPrintable(QString("aab-%1").arg(i)),
                                    qPrintable(QString("198.18.2.%1").arg(i)), "P1"));
    }
    Tick();
    EXPECT_EQ(List()->topLevelItem(0)->text(0), "aaa-new");
    EXPECT_EQ(List()->topLevelItem(1)->text(0), "aab-0");
    EXPECT_EQ(List()->itemAt(aim)->text(1), aimed);
}

// Only the rows scroll, up and down: the columns fit the list also with its scroll bar, and
// again once it has gone.
TEST_F(FarsweepDlgTest, ManyDevicesScrollOnlyUpAndDown) {
    for (int i = 0; i < 25; ++i) {
        m_answers.push_back(Device(qPrintable(QString("nas-%1").arg(i)),
                                   qPrintable(QString("198.18.0.%1").arg(10 + i)), "P1"));
    }
    Open();
    const int firstWidths[] = {List()->columnWidth(0), List()->columnWidth(1)};
    const auto lastColumnEnd = [&] {
        return List()->columnViewportPosition(2) + List()->columnWidth(2);
    };
    ASSERT_EQ(lastColumnEnd(), List()->viewport()->width());
    Tick();
    ASSERT_EQ(Addresses().size(), 25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->verticalScrollBar()->isVisible(); }));
    EXPECT_FALSE(List()->horizontalScrollBar()->isVisible());
    // The header fits its columns to the narrower rows on its next turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->horizontalScrollBar()->maximum() == 0; }))
        << "horizontal range " << List()->horizontalScrollBar()->maximum();
    EXPECT_EQ(lastColumnEnd(), List()->viewport()->width());
    EXPECT_EQ(List()->columnWidth(0), firstWidths[0]);
    EXPECT_EQ(List()->columnWidth(1), firstWidths[1]);

    m_answers.clear();
    m_dialog->OnRefresh();
    ASSERT_TRUE(Addresses().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List()->verticalScrollBar()->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastColumnEnd() == List()->viewport()->width(); }))
        << "the last column ends at " << lastColumnEnd() << " of "
        << List()->viewport()->width();
    EXPECT_EQ(List()->columnWidth(0), firstWidths[0]);
    EXPECT_EQ(List()->columnWidth(1), firstWidths[1]);
}

// A click on a title sorts by that column (addresses by number), a second the other way, and
// devices that come later take their place in that order.
TEST_F(FarsweepDlgTest, AClickOnATitleSortsTheRowsAndTheSortHolds) {
    m_answers = {Device("beta", "198.18.0.10", "P2"), Device("Alpha", "198.18.0.9", "P3"),
                 Device("gamma", "198.18.0.100", "P1")};
    Open();
    Tick();
    ASSERT_EQ(Addresses(), (QStringList{"198.18.0.10", "198.18.0.9", "198.18.0.100"}));
    const struct {
        int column;
        QStringList addresses;
    } clicks[] = {
        {1, {"198.18.0.9", "198.18.0.10", "198.18.0.100"}},
        {1, {"198.18.0.100", "198.18.0.10", "198.18.0.9"}},
        {0, {"198.18.0.9", "198.18.0.10", "198.18.0.100"}},  // Alpha, beta, gamma
        {2, {"198.18.0.100", "198.18.0.10", "198.18.0.9"}},  // P1, P2, P3
    };
    // The sort mark: light pixels in the header's top rows over the middle of a column.
    auto marked = [this](int column) {
        const QImage shot = List()->m_header.viewport()->grab().toImage();
        const int middle = List()->header()->sectionViewportPosition(column) +
                           List()->header()->sectionSize(column) / 2;
        for (int x = middle - 3; x <= middle + 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                if (qGray(shot.pixel(x, y)) > 200) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(marked(0) || marked(1) || marked(2)) << "no mark before a click";
    for (const auto& click : clicks) {
        ClickHeader(click.column);
        EXPECT_EQ(Addresses(), click.addresses) << click.column;
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(marked(column), column == click.column) << click.column << " " << column;
        }
    }
    CDeviceRegistry::GetInstance().AddOrUpdate(Device("delta", "198.18.0.11", "P0"));
    Tick();
    EXPECT_EQ(Addresses(),
              (QStringList{"198.18.0.11", "198.18.0.100", "198.18.0.10", "198.18.0.9"}));
}

TEST_F(FarsweepDlgTest, RefreshEmptiesListAndRegistryAndSearchesAgain) {
    m_answers = {Device("nas-a", "198.18.0.10", "P1")};
    Open();
    Tick(10);
    ASSERT_EQ(Addresses().size(), 1);
    m_answers.clear();
    QTest::mouseClick(Button(2108), Qt::LeftButton);
    EXPECT_EQ(m_nSearches, 2);
    EXPECT_TRUE(Addresses().isEmpty());
    EXPECT_TRUE(CDeviceRegistry::GetInstance().Snapshot().empty());
    EXPECT_EQ(WaitText(), "Searching new devices, please wait 10s...");
    EXPECT_FALSE(Button(2108)->isEnabled());
}

TEST_F(FarsweepDlgTest, ClickOnARowEnablesTheActionsAndOnEmptySpaceDisablesThem) {
    m_answers = {Device("nas-a", "198.18.0.10", "P1"), Device("nas-b", "198.18.0.11", "P2")};
    Open();
    Tick();
    ASSERT_EQ(Addresses().size(), 2);
    QWidget* rows = List()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, RowCentre(0));
    EXPECT_EQ(m_dialog->GetSelectedRow(), 0);
    EXPECT_EQ(m_dialog->GetSelectedAddress(), "198.18.0.10");
    EXPECT_TRUE(Button(2107)->isEnabled());
    EXPECT_TRUE(Button(2109)->isEnabled());
    EXPECT_FALSE(Button(2108)->isEnabled());  // still counting down
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(20, rows->height() - 5));
    EXPECT_EQ(m_dialog->GetSelectedRow(), -1);
    EXPECT_FALSE(Button(2107)->isEnabled());
    EXPECT_FALSE(Button(2109)->isEnabled());
}

// Log In opens the page through Qt's desktop opener on Linux, which this recorder takes.
constexpr const char* kQtOpener =
    "Log In through the desktop opener of Qt; Windows hands the page to ShellExecuteW, which "
    "wine_window_lan checks";

// Takes what the desktop's opener would be asked to open for http locations.
class WebPageRecorder : public QObject {
    Q_OBJECT

public:
    WebPageRecorder() { QDesktopServices::setUrlHandler("http", this, "Open"); }
    ~WebPageRecorder() override { QDesktopServices::unsetUrlHandler("http"); }

    QStringList m_urls;

public slots:
    void Open(const QUrl& url) { m_urls << url.toString(); }
};

TEST_F(FarsweepDlgTest, DoubleClickOnARowOpensItsPageAndOnEmptySpaceNothing) {
    SKIP_LINUX_BY_NATURE(kQtOpener);
    WebPageRecorder opener;
    m_answers = {Device("nas-a", "198.18.0.10", "P1"), Device("nas-b", "198.18.0.11", "P2")};
    Open();
    Tick();
    ASSERT_EQ(Addresses(), (QStringList{"198.18.0.10", "198.18.0.11"}));
    QWidget* rows = List()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, RowCentre(1));
    DoubleClick(rows, QPoint(20, rows->height() - 5));
    EXPECT_EQ(m_dialog->GetSelectedRow(), -1);
    EXPECT_TRUE(opener.m_urls.isEmpty());
    DoubleClick(rows, RowCentre(0));
    EXPECT_EQ(opener.m_urls, QStringList{"http://198.18.0.10"});
    QTest::mouseClick(Button(2107), Qt::LeftButton);
    EXPECT_EQ(opener.m_urls, (QStringList{"http://198.18.0.10", "http://198.18.0.10"}));
}

// Keyboard only: the list has the focus from the start, arrows select and set the buttons as a
// click would, Enter on a selected row logs in (and leaves the dialog open), Tab comes back to
// the list, and Enter with no row selected does nothing.
TEST_F(FarsweepDlgTest, KeyboardSelectsARowAndEnterOnTheListLogsIn) {
    SKIP_LINUX_BY_NATURE(kQtOpener);
    WebPageRecorder opener;
    m_answers = {Device("nas-a", "198.18.0.10", "P1"), Device("nas-b", "198.18.0.11", "P2")};
    Open();
    Tick(kWaitTicks);
    ASSERT_EQ(Addresses(), (QStringList{"198.18.0.10", "198.18.0.11"}));
    EXPECT_EQ(m_dialog->focusWidget(), List());
    EXPECT_EQ(m_dialog->GetSelectedRow(), -1);

    struct Step {
        Qt::Key key;
        int selected;
    };
    for (const Step& step : {Step{Qt::Key_Down, 0}, Step{Qt::Key_Down, 1}, Step{Qt::Key_Up, 0},
                             Step{Qt::Key_End, 1}}) {
        QTest::keyClick(List(), step.key);
        EXPECT_EQ(m_dialog->GetSelectedRow(), step.selected);
        EXPECT_TRUE(Button(2107)->isEnabled());
        EXPECT_TRUE(Button(2109)->isEnabled());
    }
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(List(), enter);
    }
    EXPECT_EQ(opener.m_urls, (QStringList{"http://198.18.0.11", "http://198.18.0.11"}));
    EXPECT_TRUE(m_dialog->isVisible());

    // Round the focus chain and back to the list.
    bool backOnList = false;
    for (int i = 0; i < 8 && !backOnList; ++i) {
        QTest::keyClick(m_dialog->focusWidget(), Qt::Key_Tab);
        backOnList = m_dialog->focusWidget() == List();
    }
    EXPECT_TRUE(backOnList);

    List()->clearSelection();
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(opener.m_urls.size(), 2);
}

// Tab goes as the controls stand on screen, the close button of the top band last; Enter
// presses the button that has the focus, as in a dialog of the platform.
TEST_F(FarsweepDlgTest, TabFollowsTheScreenAndEnterPressesTheFocusedButton) {
    SKIP_LINUX_BY_NATURE(kQtOpener);
    WebPageRecorder opener;
    m_answers = {Device("nas-a", "198.18.0.10", "P1")};
    Open();
    Tick(kWaitTicks);
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_TRUE(Button(2107)->isEnabled());
    QList<int> order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(m_dialog->focusWidget(), Qt::Key_Tab);
        order << GetDlgCtrlID(m_dialog->focusWidget());
    }
    EXPECT_EQ(order, (QList<int>{2107, 2108, 2109, 2103, 2105}));

    Button(2107)->setFocus();
    QTest::keyClick(Button(2107), Qt::Key_Return);
    EXPECT_EQ(opener.m_urls, QStringList{"http://198.18.0.10"});
    Button(2108)->setFocus();
    QTest::keyClick(Button(2108), Qt::Key_Enter);
    EXPECT_EQ(m_nSearches, 2) << "Enter on Refresh searches again";
    EXPECT_TRUE(m_dialog->isVisible());
    // Refresh is disabled while it counts down; Enter on it does nothing then.
    QTest::keyClick(Button(2108), Qt::Key_Return);
    EXPECT_EQ(m_nSearches, 2);
    Button(2103)->setFocus();
    QTest::keyClick(Button(2103), Qt::Key_Return);
    EXPECT_FALSE(m_dialog->isVisible());
}

// The open row menu, if any, closed again; its action texts.
QStringList TakeOpenMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        return {};
    }
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    menu->close();
    return texts;
}

// The row menu from the keyboard: Shift+F10, and the menu request that the Menu key gives the
// focused list; for the selected row, and none without one.
TEST_F(FarsweepDlgTest, TheKeyboardOpensTheRowMenu) {
    m_answers = {Device("nas-a", "198.18.0.10", "P1")};
    Open();
    Tick();
    const std::function<void()> requests[] = {
        [this] { QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier); },
        [this] {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      List()->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(List(), &menuKey);
        },
    };
    const QStringList actions = {"Log In", "My Storage", "Copy Address", "Copy Host Name"};
    for (const auto& request : requests) {
        List()->clearSelection();
        request();
        EXPECT_TRUE(TakeOpenMenu().isEmpty()) << "no row selected, no menu";
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(0));
        request();
        EXPECT_EQ(TakeOpenMenu(), actions);
    }
}

// A right click selects the row under it and sets the buttons as a left click does, although
// the release goes to the menu that the press opened.
TEST_F(FarsweepDlgTest, ARightClickSelectsAndEnablesTheActions) {
    m_answers = {Device("nas-a", "198.18.0.10", "P1"), Device("nas-b", "198.18.0.11", "P2")};
    Open();
    Tick();
    QWidget* rows = List()->viewport();
    const QPoint point = RowCentre(1);
    QTest::mousePress(rows, Qt::RightButton, {}, point);
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, rows->mapToGlobal(point));
    QCoreApplication::sendEvent(rows, &request);
    EXPECT_EQ(m_dialog->GetSelectedRow(), 1);
    EXPECT_TRUE(Button(2107)->isEnabled());
    EXPECT_TRUE(Button(2109)->isEnabled());
    EXPECT_FALSE(TakeOpenMenu().isEmpty());
}

// How wide the drawing in a cell is, inside its grid lines: the columns whose pixels differ from
// the cell's top left.
int InkedWidth(const QImage& image, QRect cell) {
    cell.adjust(2, 2, -2, -2);
    const QRgb background = image.pixel(cell.topLeft());
    int first = -1;
    int last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(FarsweepDlgTest, NetworkTextIsShownAsPlainText) {
    const QString host = "<b>&Nas</b>";
    m_answers = {Device("<b>&Nas</b>", "198.18.0.10", "&amp;P1")};
    Open();
    Tick();
    QTreeWidgetItem* row = List()->topLevelItem(0);
    EXPECT_EQ(row->text(0), host);
    EXPECT_EQ(row->text(2), "&amp;P1");
    // Drawn as it came, tags and all (cut to the column): as rich text only "Nas" would be.
    const QImage shot = List()->viewport()->grab().toImage();
    const QRect cell =
        List()->visualItemRect(row).intersected(List()->visualRect(List()->model()->index(0, 0)));
    EXPECT_GT(InkedWidth(shot, cell),
              qMin(List()->fontMetrics().horizontalAdvance(host), cell.width()) / 2);
}

// A right-to-left override would draw "nas-gpj.exe" as "exe.jpg-san"; a line break or an escape
// sequence would reach whatever the row's texts are copied into. The list shows each as '?'.
TEST_F(FarsweepDlgTest, DeviceTextsAreShownWithoutControlsOrBidirectionalCharacters) {
    m_answers = {Device("\xe2\x80\xaenas-gpj.exe", "198.18.0.10", "P\x1b[31m\xe2\x81\xa6x\n")};
    Open();
    Tick();
    QTreeWidgetItem* row = List()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), "?nas-gpj.exe");
    EXPECT_EQ(row->text(1), "198.18.0.10");
    EXPECT_EQ(row->text(2), "P?[31m?x?");
    // The next tick finds the row by its address and adds no second one.
    Tick();
    EXPECT_EQ(List()->GetItemCount(), 1);
}

// What assistive tools are given, in the layout's language: the visible texts as names (Qt's
// name of the close action for the picture-only close button), none of the layout's English
// notes as descriptions, labels for the static texts, no logo, a new name for every countdown
// text, and the list as a table whose rows are named by their three texts.
TEST_F(FarsweepDlgLanguageTest, AssistiveToolsReadTheVisibleTextsOfTheLayout) {
    if (!UseTestLanguage("zh_CN.UTF-8")) {
        GTEST_SKIP() << "in the run in Simplified Chinese";
    }
    ASSERT_TRUE(PrepareWorkingFolder());
    Open();
    struct Expected {
        int ctrlId;
        QAccessible::Role role;
        const char16_t* name;
        const char16_t* description;
    };
    const Expected expected[] = {
        {2102, QAccessible::StaticText, u"Lumisca", u""},
        {2103, QAccessible::Button, u"Close", u"Close"},
        {2104, QAccessible::StaticText, u"设备列表", u""},
        {2105, QAccessible::Table, u"设备列表", u""},
        {2106, QAccessible::StaticText, u"正在刷新设备列表,请等待 10s...", u""},
        {2107, QAccessible::Button, u"登 录", u""},
        {2108, QAccessible::Button, u"刷 新", u""},
        {2109, QAccessible::Button, u"我的存储", u""},
    };
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(m_dialog.get());
    ASSERT_NE(dialog, nullptr);
    QList<int> exposed;
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface* child = dialog->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(dialog->indexOfChild(child), i);
        exposed << GetDlgCtrlID(qobject_cast<QWidget*>(child->object()));
    }
    std::sort(exposed.begin(), exposed.end());
    EXPECT_EQ(exposed, (QList<int>{2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109}))
        << "every control but the logo";
    for (const Expected& control : expected) {
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(GetDlgItem(m_dialog.get(), control.ctrlId));
        ASSERT_NE(item, nullptr) << control.ctrlId;
        EXPECT_EQ(item->role(), control.role) << control.ctrlId;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf16(control.name))
            << control.ctrlId;
        EXPECT_EQ(item->text(QAccessible::Description), QString::fromUtf16(control.description))
            << control.ctrlId;
    }
    QAccessibleInterface* wait =
        QAccessible::queryAccessibleInterface(GetDlgItem(m_dialog.get(), 2106));
    Tick();
    EXPECT_EQ(wait->text(QAccessible::Name), QString::fromUtf16(u"正在刷新设备列表,请等待 9s..."));
}

// The list as a table: the column titles, then each row named by its texts and its other
// cells, numbered as Qt numbers a tree view's cells in the focus events it sends, so that the
// focus on a row reaches the tools as that row.
TEST_F(FarsweepDlgTest, TheListIsATableOfNamedRows) {
    m_answers = {Device("nas-a", "198.18.0.10", "P1"), Device("nas-b", "198.18.0.11", "P2")};
    Open();
    Tick();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(List());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 2);
    EXPECT_EQ(cells->columnCount(), 3);
    EXPECT_EQ(table->childCount(), 9);
    const struct {
        int index;
        QAccessible::Role role;
        const char* name;
    } children[] = {
        {0, QAccessible::ColumnHeader, "Host Name"},
        {2, QAccessible::ColumnHeader, "Device Type"},
        {3, QAccessible::Row, "nas-a, 198.18.0.10, P1"},
        {4, QAccessible::Cell, "198.18.0.10"},
        {6, QAccessible::Row, "nas-b, 198.18.0.11, P2"},
        {8, QAccessible::Cell, "P2"},
    };
    for (const auto& c : children) {
        QAccessibleInterface* child = table->child(c.index);
        ASSERT_NE(child, nullptr) << c.index;
        EXPECT_EQ(child->role(), c.role) << c.index;
        EXPECT_EQ(child->text(QAccessible::Name), c.name) << c.index;
        EXPECT_EQ(child->parent(), table);
        EXPECT_EQ(table->indexOfChild(child), c.index);
        EXPECT_EQ(table->child(c.index), child) << "the same object each time";
    }
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(cells->selectedRows(), QList<int>{1});
    EXPECT_TRUE(table->child(6)->state().selected);
    EXPECT_EQ(table->childAt(List()->viewport()->mapToGlobal(RowCentre(0)).x(),
                             List()->viewport()->mapToGlobal(RowCentre(0)).y()),
              table->child(3));
    // A Refresh empties the list: the rows are gone for the tools too.
    QTest::mouseClick(Button(2108), Qt::LeftButton);
    Tick(kWaitTicks);
    m_answers.clear();
    QTest::mouseClick(Button(2108), Qt::LeftButton);
    EXPECT_EQ(table->childCount(), 3);
}

// The close button's picture is 11 pixels square; the button answers a click anywhere over the
// top band's height around it, names itself in a tooltip, and draws its picture where it was.
TEST_F(FarsweepDlgTest, TheCloseButtonHasATooltipAndATargetOverTheWholeBand) {
    Open();
    CBasicButton* close = Button(2103);
    EXPECT_EQ(close->toolTip().contains("Close"), true) << close->toolTip().toStdString();
    const QRect target = close->geometry();
    EXPECT_GE(target.height(), 28);
    EXPECT_GE(target.width(), 28);
    EXPECT_TRUE(target.contains(QRect(300, 10, 11, 11)));
    EXPECT_EQ(target.topLeft() + QPoint(close->m_nImageX, close->m_nImageY), QPoint(300, 10));
    // Beside the picture, in the band: the button, and it closes.
    QTest::mouseClick(m_dialog.get(), Qt::LeftButton, {}, QPoint(296, 3));
    QTest::mouseClick(close, Qt::LeftButton, {}, close->mapFrom(m_dialog.get(), QPoint(296, 3)));
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(FarsweepDlgTest, EscapeAndTheCloseButtonEndTheDialog) {
    const std::function<void(CFarsweepDlg&)> closers[] = {
        [](CFarsweepDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        // The list passes the key on to the dialog.
        [this](CFarsweepDlg&) { QTest::keyClick(List(), Qt::Key_Escape); },
        [this](CFarsweepDlg&) { QTest::mouseClick(Button(2103), Qt::LeftButton); },
    };
    for (const auto& close : closers) {
        Open();
        close(*m_dialog);
        EXPECT_FALSE(m_dialog->isVisible());
    }
}

TEST_F(FarsweepDlgLanguageTest, JapaneseCountdownHasNoBlankAndNoSeconds) {
    if (!UseTestLanguage("ja_JP.UTF-8")) {
        GTEST_SKIP() << "in the run in Japanese";
    }
    ASSERT_TRUE(PrepareWorkingFolder());
    Open();
    EXPECT_EQ(WaitText(), QString::fromUtf16(u"Ondrelを検索しています(秒):10"));
    Tick();
    EXPECT_EQ(WaitText(), QString::fromUtf16(u"Ondrelを検索しています(秒):9"));
    EXPECT_EQ(List()->headerItem()->text(1), QString::fromUtf16(u"IPアドレス"));
}

// The families that draw `text` in `font`, in the order of its runs.
QStringList FacesOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString face = run.rawFont().familyName();
        if (!faces.contains(face, Qt::CaseInsensitive)) {
            faces << face;
        }
    }
    return faces;
}

// The rows of the list in each language: Latin letters and digits in a proportional face of
// regular weight (an address's dots are dots), and the CJK characters of a host name all in
// one face, not in whatever face the system has for each.
TEST_F(FarsweepDlgLanguageTest, EachLanguageDrawsItsRowsInOneRegularFace) {
    const struct {
        const char* lang;
        const char* latinFace;  // what draws the Latin part; empty: the row font's own face
    } cases[] = {
        {"en_US.UTF-8", ""},
        {"ja_JP.UTF-8", "Noto Serif CJK JP"},
    };
    const QString host = QString::fromUtf16(u"财务部二楼テスト備份");
    for (const auto& c : cases) {
        if (!UseTestLanguage(c.lang)) {
            continue;
        }
        ASSERT_TRUE(PrepareWorkingFolder());
        Open();
        const QFont rows = List()->font();
        const QStringList latin = FacesOf(QStringLiteral("198.18.0.10 nas"), rows);
        ASSERT_EQ(latin.size(), 1) << c.lang << " " << latin.join(", ").toStdString();
        const QString expected =
            *c.latinFace != '\0' ? QString::fromLatin1(c.latinFace) : QFontInfo(rows).family();
        EXPECT_EQ(latin[0].compare(expected, Qt::CaseInsensitive), 0)
            << c.lang << " " << latin[0].toStdString();
        EXPECT_FALSE(QFontInfo(rows).fixedPitch()) << c.lang;
        EXPECT_EQ(FacesOf(host, rows).size(), 1)
            << c.lang << " " << FacesOf(host, rows).join(", ").toStdString();
        QFontInfo weight(rows);
        EXPECT_GE(weight.weight(), QFont::Normal) << c.lang;
    }
}

// The rows of a header's title in `shot`: the light text on the dark header picture.
std::pair<int, int> TitleRows(const QImage& shot, const QHeaderView& header, int column) {
    int top = shot.height();
    int bottom = -1;
    const int left = header.sectionViewportPosition(column);
    for (int x = left + 2; x < left + header.sectionSize(column) - 2; ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            if (qGray(shot.pixel(x, y)) > 200) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return {top, bottom};
}

// The header's titles fit their columns, inside the dividers, and sit in the middle of the
// header's bar as the English ones do ("Host Name", without descenders), clear of its dark
// bottom edge, whatever the line height of their face.
TEST_F(FarsweepDlgLanguageTest, HeaderTitlesFitTheirColumnsAndSitInTheMiddle) {
    // How far a title's middle lies below the middle of the header's bar (from row 3, the
    // titles' top, to the picture's dark bottom edge, its last two rows).
    std::optional<double> englishOffset;
    if (!UseTestLanguage("en_US.UTF-8")) {
        GTEST_SKIP() << "sets each language beside English in one program: Linux by nature";
    }
    for (const char* lang : {"en_US.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8", "ja_JP.UTF-8"}) {
        if (!UseTestLanguage(lang)) {
            continue;
        }
        ASSERT_TRUE(PrepareWorkingFolder());
        Open();
        ASSERT_TRUE(englishOffset || std::string(lang) == "en_US.UTF-8");
        CStandardHeaderCtrl& header = List()->m_header;
        ASSERT_NE(header.m_pFont, nullptr);
        const QFontMetrics metrics(*header.m_pFont);
        const QImage shot = header.viewport()->grab().toImage();
        const bool english = !englishOffset;
        const double barMiddle = (3 + shot.height() - 3) / 2.0;
        for (int column = 0; column < 3; ++column) {
            const QString title = List()->headerItem()->text(column);
            EXPECT_LE(metrics.horizontalAdvance(title),
                      header.sectionSize(column) - header.m_nClipWidth)
                << lang << " " << column;
            const auto [top, bottom] = TitleRows(shot, header, column);
            ASSERT_GE(bottom, top) << lang << " " << column;
            const double offset = (top + bottom) / 2.0 - barMiddle;
            if (english) {
                if (column == 0) {
                    englishOffset = offset;
                }
                continue;
            }
            EXPECT_LE(bottom, shot.height() - 3)
                << lang << " " << column << ": " << top << "-" << bottom << " of " << shot.height();
            EXPECT_NEAR(offset, *englishOffset, 1.0)
                << lang << " " << column << ": " << top << "-" << bottom << " of " << shot.height();
        }
    }
}

TEST_F(FarsweepDlgTest, WithoutLayoutFileTheWindowHasNoControlsAndDoesNothing) {
    ASSERT_TRUE(QFile::remove(m_base.filePath("KavemSearchTools/WndLayoutInfo.xml")));
    Open(false);
    EXPECT_FALSE(m_dialog->IsLayoutReady());
    EXPECT_EQ(m_dialog->GetSelectedRow(), -1);
    EXPECT_EQ(m_nSearches, 0);
    EXPECT_TRUE(m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    m_dialog->OnRefresh();
    Tick(11);
    m_dialog->OnLogIn();
    m_dialog->OnMyStorage();
    EXPECT_EQ(m_nSearches, 0);
}

TEST(WaitCountdownText, FormatsByLanguage) {
    struct Case {
        const char16_t* message;
        int seconds;
        int language;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"Searching new devices, please wait", 10, kLanguageEnglish,
         u"Searching new devices, please wait 10s..."},
        {u"正在刷新设备列表,请等待", 3, kLanguageChineseSimplified,
         u"正在刷新设备列表,请等待 3s..."},
        {u"Ondrelを検索しています(秒):", 10, kLanguageJapanese, u"Ondrelを検索しています(秒):10"},
        {u"", 10, kLanguageEnglish, u" 10s..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaitCountdownText(QString::fromUtf16(c.message), c.seconds, c.language),
                  QString::fromUtf16(c.text));
    }
}

}  // namespace

#include "FarsweepDlgTest.moc"
