// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include "app/DeviceRowExtras.h"
#include "discovery/devices/DeviceRegistry.h"
#include "skin/lists/StandardListCtrl.h"
#include "tests/support/LinuxByNature.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WebPageRecorder.h"

namespace {

DeviceRecord Record(const char* address, const char* host) {
    return MakeDeviceRecord({.id = "abc-1",
                             .ip = address,
                             .host = host,
                             .product = "P<1>",
                             .vendor = "KAVEM",
                             .osVersion = "2.1"});
}

class DeviceRowExtrasTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDeviceRegistry::GetInstance().Clear();
        QDesktopServices::setUrlHandler("http", &m_pages, "Open");
        m_list.resize(300, 200);
        m_list.setColumnCount(3);
        m_list.show();
        CDeviceRowExtras::Install(m_list);
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("http");
        CDeviceRegistry::GetInstance().Clear();
    }

    void AddRow(const DeviceRecord& record) {
        CDeviceRegistry::GetInstance().AddOrUpdate(record);
        m_list.InsertItem(0, QString());
        m_list.SetItemText(0, 0, QString::fromLatin1(record.szHostName));
        m_list.SetItemText(0, 1, QString::fromLatin1(record.szIP));
    }

    QPoint RowCentre(int row) { return m_list.visualItemRect(m_list.topLevelItem(row)).center(); }

    CTestApplication<QApplication> m_app;
    WebPageRecorder m_pages;
    CStandardListCtrl m_list;
};

TEST_F(DeviceRowExtrasTest, TheTooltipNamesWhatTheColumnsLeaveOutAsPlainText) {
    DeviceSighting sighting;
    sighting.heardBy = {{SearchKind::kBroadcast, ""}, {SearchKind::kInterface, "198.18.0.1"}};
    sighting.askedDirectly = true;
    sighting.lastHeard = SightingClock::from_time_t(1'800'000'000);
    // The whole name as sent, of which the row shows 31 bytes.
    sighting.hostName = "财务部二楼备份存储服务器<主>";
    const QString text =
        CDeviceRowExtras::TooltipText(Record("198.18.1.10", "<b>nas</b>"), sighting);
    const QString lastSeen =
        QDateTime::fromSecsSinceEpoch(1'800'000'000).toString("yyyy-MM-dd HH:mm:ss");
    for (const QString& line :
         {QString::fromUtf8("Host name: 财务部二楼备份存储服务器&lt;主&gt;"),
          QString("Vendor: KAVEM"), QString("Product: P&lt;1&gt;"),
          QString("Firmware version: 2.1"), QString("Identity: abc-1"),
          QString("Found by: broadcast, SSDP from 198.18.0.1, asked directly"),
          "Last seen: " + lastSeen}) {
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    }
    EXPECT_FALSE(text.contains("P<1>"));
    // A device nobody has heard yet shows no "Found by" or "Last seen".
    const QString unheard =
        CDeviceRowExtras::TooltipText(Record("198.18.1.10", "nas"), std::nullopt);
    EXPECT_FALSE(unheard.contains("Found by"));
    EXPECT_TRUE(unheard.contains("Identity: abc-1"));
}

TEST_F(DeviceRowExtrasTest, ATooltipRequestOverARowShowsThatDevice) {
    AddRow(Record("198.18.1.10", "nas-one"));
    QHelpEvent onRow(QEvent::ToolTip, RowCentre(0), m_list.viewport()->mapToGlobal(RowCentre(0)));
    EXPECT_TRUE(QApplication::sendEvent(m_list.viewport(), &onRow));
    EXPECT_TRUE(QToolTip::text().contains("Identity: abc-1")) << QToolTip::text().toStdString();
    // Below the last row the list's own handling stays: no device's tip replaces another.
    QToolTip::showText(m_list.viewport()->mapToGlobal(QPoint(5, 5)), "marker", m_list.viewport());
    const QPoint below(10, m_list.viewport()->height() - 2);
    QHelpEvent offRow(QEvent::ToolTip, below, m_list.viewport()->mapToGlobal(below));
    QApplication::sendEvent(m_list.viewport(), &offRow);
    EXPECT_FALSE(QToolTip::text().contains("Identity")) << QToolTip::text().toStdString();
}

TEST_F(DeviceRowExtrasTest, TheMenuOpensTheDeviceAndCopiesItsTexts) {
    // Windows opens the page through ShellExecuteW, past Qt's URL handlers; the Wine e2e test
    // records what it hands over.
    SKIP_LINUX_BY_NATURE("the desktop opener's URL handlers");
    QMenu* menu = CDeviceRowExtras::BuildMenu(&m_list, "nas-one", "198.18.1.10");
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"Log In", "My Storage", "", "Copy Address", "Copy Host Name"}));
    menu->actions()[0]->trigger();
    EXPECT_EQ(m_pages.m_urls, QStringList{"http://198.18.1.10"});
    menu->actions()[3]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "198.18.1.10");
    menu->actions()[4]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "nas-one");

    // An address that is not plain host text opens nothing.
    QMenu* odd = CDeviceRowExtras::BuildMenu(&m_list, "x", "198.18.1.10/evil");
    EXPECT_FALSE(odd->actions()[0]->isEnabled());
    EXPECT_FALSE(odd->actions()[1]->isEnabled());
}

// What the clipboard is given goes on into terminals and documents: never a control or a
// bidirectional character of the device's, but the text as the list shows it.
TEST_F(DeviceRowExtrasTest, CopiesTheTextsWithoutControlsOrBidirectionalCharacters) {
    QMenu* menu = CDeviceRowExtras::BuildMenu(&m_list, "nas\nid;echo PWNED\n",
                                              "\x1b]0;t\x07\x1b[31m\xe2\x80\xae"
                                              "198");
    menu->actions()[3]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "?]0;t??[31m?198");
    menu->actions()[4]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "nas?id;echo PWNED?");
}

TEST_F(DeviceRowExtrasTest, TheTooltipShowsNoControlsOrBidirectionalCharacters) {
    DeviceRecord record = Record("198.18.1.10", "nas");
    SetRecordText(record.szVendor, "\xe2\x80\xaeMEVAK");
    SetRecordText(record.szId,
                  "a\tb\xe2\x80\xa8"
                  "c");
    DeviceSighting sighting;
    sighting.hostName =
        "\xe2\x80\xae"
        "exe.gpj-san-and-a-name-longer-than-a-record-holds";
    const QString text = CDeviceRowExtras::TooltipText(record, sighting);
    EXPECT_TRUE(text.contains("Host name: ?exe.gpj-san-and-a-name-longer-than-a-record-holds"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Vendor: ?MEVAK")) << text.toStdString();
    EXPECT_TRUE(text.contains("Identity: a?b?c")) << text.toStdString();
}

TEST_F(DeviceRowExtrasTest, ARightClickOnARowPopsUpItsMenu) {
    AddRow(Record("198.18.1.10", "nas-one"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, RowCentre(0),
                            m_list.viewport()->mapToGlobal(RowCentre(0)));
    EXPECT_TRUE(QApplication::sendEvent(m_list.viewport(), &click));
    QMenu* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (shown = m_list.findChild<QMenu*>()) != nullptr && shown->isVisible(); }));
    shown->actions()[3]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "198.18.1.10");
}

}  // namespace
