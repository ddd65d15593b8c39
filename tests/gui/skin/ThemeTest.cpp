// SPDX-License-Identifier: MIT
// The skinned window under the desktop's palette: a dark theme must not reach the parts Qt draws
// (rows, scroll bars), and the keyboard focus shows as a dotted cue only after Tab.
#include <gtest/gtest.h>

#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "platform/BaseFolder.h"
#include "skin/buttons/BasicButton.h"
#include "skin/lists/StandardListCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

const QString kSources = QStringLiteral(LUMISCA_SOURCE_DIR);

constexpr int32_t kDeviceList = 2105;
constexpr int32_t kLogIn = 2107;
constexpr int32_t kRefresh = 2108;

// The desktop palette of a dark theme, every role changed.
QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x24, 0x24, 0x24));
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button}) {
        dark.setColor(role, QColor(0x1E, 0x1E, 0x1E));
    }
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText}) {
        dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
    }
    dark.setColor(QPalette::Highlight, QColor(0x80, 0x20, 0x60));
    return dark;
}

// The main window's layout built by the creation passes, with the device list set up and
// filled as the main dialog does it: more rows than fit, so that its scroll bar shows.
class CLayoutWindow : public CCreatedLayoutWindow {
public:
    CLayoutWindow() {
        LoadLayoutFile(QStringLiteral("\\KavemSearchTools\\WndLayoutInfo.xml"), 201,
                       QStringLiteral("Standard"));
        CStandardListCtrl& list = List();
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
        list.m_header.SetBgImage(GetPictureFolderPath() + QStringLiteral("/headerbackground.png"),
                                 1, 0, 0);
        list.SetHeaderFont(QStringLiteral("Tahoma"), 12);
        list.SetHeaderTextColor(QStringLiteral("244,245,247"));
        list.m_header.m_fHeightScale = 0.9f;
        list.InsertColumn(0, QStringLiteral("Host Name"), Qt::AlignLeft, 96);
        list.InsertColumn(1, QStringLiteral("IP Address"), Qt::AlignHCenter, 122);
        list.InsertColumn(2, QStringLiteral("Device Type"), Qt::AlignHCenter, 88);
        for (int row = 0; row < 12; ++row) {
            list.InsertItem(0, QString());
            list.SetItemText(0, 0, QStringLiteral("nas-%1").arg(row));
            list.SetItemText(0, 1, QStringLiteral("198.18.0.%1").arg(20 + row));
            list.SetItemText(0, 2, QStringLiteral("HomeNas"));
        }
        list.topLevelItem(1)->setSelected(true);
    }

    CStandardListCtrl& List() {
        return *dynamic_cast<CStandardListCtrl*>(FindListCtrl(kDeviceList));
    }
};

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("LUMISCA_BASE_DIR", m_dir.path().toLocal8Bit());
        const QString pictures = m_dir.filePath(QStringLiteral("KavemSearchTools/Picture"));
        ASSERT_TRUE(CopyShippedPictures(pictures));
        QFile::copy(kSources + QStringLiteral("/resources/layouts/WndLayoutInfo_en.xml"),
                    m_dir.filePath(QStringLiteral("KavemSearchTools/WndLayoutInfo.xml")));
        m_desktop = QApplication::palette();
    }
    void TearDown() override {
        QApplication::setPalette(m_desktop);
        qunsetenv("LUMISCA_BASE_DIR");
    }

    std::unique_ptr<CLayoutWindow> Open() {
        auto window = std::make_unique<CLayoutWindow>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(window->List().verticalScrollBar()->isVisible());
        return window;
    }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
    QPalette m_desktop;
};

// Pixels of `after` that differ from `before`.
int ChangedPixels(const QImage& before, const QImage& after) {
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        }
    }
    return changed;
}

TEST_F(ThemeTest, DarkDesktopPaletteLeavesEveryPixelOfTheWindowAsItWas) {
    std::unique_ptr<CLayoutWindow> light = Open();
    const QImage expected = Grab(*light);
    // The rows on white, the selected one in the skin's blue, whatever the desktop says.
    CStandardListCtrl& list = light->List();
    const QRect selected = list.visualItemRect(list.topLevelItem(1));
    const QImage rows = Grab(*list.viewport());
    EXPECT_EQ(rows.pixel(2, list.visualItemRect(list.topLevelItem(0)).top() + 1), 0xFFFFFFFFu);
    EXPECT_EQ(rows.pixel(selected.left() + 1, selected.top() + 1), 0xFF3399FFu);

    QApplication::setPalette(DarkPalette());
    QApplication::processEvents();
    EXPECT_EQ(ChangedPixels(expected, Grab(*light)), 0) << "a window open when the theme changes";
    std::unique_ptr<CLayoutWindow> dark = Open();
    EXPECT_EQ(ChangedPixels(expected, Grab(*dark)), 0) << "a window opened under the dark theme";
}

// Ink of a focus cue: pixels where `focused` differs from `plain`.
QRect Difference(const QImage& plain, const QImage& focused) {
    QRect bounds;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) != focused.pixel(x, y)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST_F(ThemeTest, FocusCueShowsOnlyAfterTheKeyboardMovedTheFocus) {
    std::unique_ptr<CLayoutWindow> window = Open();
    CBasicButton* logIn = window->FindButtonCtrl(kLogIn);
    CBasicButton* refresh = window->FindButtonCtrl(kRefresh);
    CStandardListCtrl& list = window->List();
    ASSERT_NE(logIn, nullptr);
    ASSERT_NE(refresh, nullptr);
    window->activateWindow();
    list.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    const QImage plainButton = Grab(*logIn);
    const QImage plainRefresh = Grab(*refresh);
    const QImage plainList = Grab(*list.viewport());

    // A click gives the focus without a cue: the mouse path keeps its pixels.
    logIn->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logIn->hasFocus(); }));
    EXPECT_EQ(Difference(plainButton, Grab(*logIn)), QRect());

    // Once Tab has moved the focus in the window, the focused control shows a dotted cue: two
    // pixels inside a button, in its text colour.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    logIn->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logIn->hasFocus(); }));
    const QImage focused = Grab(*logIn);
    EXPECT_EQ(Difference(plainButton, focused), QRect(2, 2, 75, 19));
    // Dotted: along the top edge every other pixel is the text colour.
    for (int x = 2; x < 76; ++x) {
        EXPECT_NE(focused.pixel(x, 2) == logIn->m_textColor,
                  focused.pixel(x + 1, 2) == logIn->m_textColor)
            << x;
    }
    EXPECT_EQ(Difference(plainRefresh, Grab(*refresh)), QRect()) << "only the focused control";

    // Back to the list by keyboard: a cue around the current row, none on the button.
    list.setCurrentItem(list.topLevelItem(1));
    list.setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    EXPECT_EQ(Difference(plainButton, Grab(*logIn)), QRect());
    const QRect row = list.visualItemRect(list.topLevelItem(1));
    const QRect cue = Difference(plainList, Grab(*list.viewport()));
    EXPECT_EQ(cue.top(), row.top());
    EXPECT_EQ(cue.bottom(), row.bottom() - 1);
    EXPECT_EQ(cue.left(), 0);
}

TEST_F(ThemeTest, ArrowKeysInTheListShowItsFocusCueToo) {
    std::unique_ptr<CLayoutWindow> window = Open();
    CStandardListCtrl& list = window->List();
    window->activateWindow();
    list.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    list.setCurrentItem(list.topLevelItem(1));
    QApplication::processEvents();
    const QImage plain = Grab(*list.viewport());

    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.currentItem(), list.topLevelItem(2));
    list.setCurrentItem(list.topLevelItem(1));
    QApplication::processEvents();
    const QRect row = list.visualItemRect(list.topLevelItem(1));
    const QRect cue = Difference(plain, Grab(*list.viewport()));
    EXPECT_EQ(cue.top(), row.top());
    EXPECT_EQ(cue.bottom(), row.bottom() - 1);
}

}  // namespace
