// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>

#include "platform/XcbClient.h"
#include "tests/e2e/E2eDesktop.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ProcessEnd.h"
#include "tests/support/TestApplication.h"

namespace {

const QStringList kDevices{
    "address=198.18.1.10 id=wm-1 host=office-nas vendor=KAVEM product=KN-220",
};
constexpr int kWindowTimeoutMs = 20000;
// The display is 800 x 600; the dialog 328 x 245.
constexpr QPoint kCentred((800 - 328) / 2, (600 - 245) / 2);

// Openbox with its placement written out: windows that state no position go to the centre of
// the free area, which on an empty screen is the centre of the screen.
constexpr char kOpenboxConfig[] = R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>Smart</policy><center>yes</center><monitor>Primary</monitor></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
)";

class WindowManagerE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "the e2e tests need root for their test LAN";
        ASSERT_TRUE(m_desktop.Start());
        m_options.display = m_desktop.Display();
        ASSERT_TRUE(StartWindowManager());
        ASSERT_TRUE(m_session.Up(kDevices));
    }

    void TearDown() override {
        m_manager.terminate();
        m_manager.waitForFinished(5000);
    }

    bool StartWindowManager() {
        const QString config = m_config.filePath("rc.xml");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) || file.write(kOpenboxConfig) < 0) {
            return false;
        }
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_desktop.Display());
        m_manager.setProcessEnvironment(env);
        m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_manager.start("openbox", {"--config-file", config});
        m_manager.waitForStarted();
        // Running once it names itself on the root window.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !HasEnded(m_manager)) {
            if (m_desktop.RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains("window id")) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    qulonglong StartAndFindWindow() {
        m_pProgram = m_session.StartProgram(m_options);
        return m_desktop.WaitForWindow("Lumisca", kWindowTimeoutMs);
    }

    // Lines of xprop about the window's properties.
    QString Properties(qulonglong window, const QStringList& names) const {
        return m_desktop.RunTool("xprop", QStringList{"-id", QString::number(window)} + names);
    }

    CTestApplication<QCoreApplication> m_app;
    CE2eDesktop m_desktop;
    CE2eSession m_session;
    CE2eSession::Options m_options;
    QTemporaryDir m_config;
    QProcess m_manager;
    QProcess* m_pProgram = nullptr;
};

TEST_F(WindowManagerE2e, ManagerPlacesTheDialogWhichKeepsItsSizeTypeAndModality) {
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    QThread::msleep(500);

    // No position of its own, minimum = maximum = its size: the manager centres it.
    const QString hints = Properties(window, {"WM_NORMAL_HINTS"});
    EXPECT_FALSE(hints.contains("location")) << hints.toStdString();
    EXPECT_TRUE(hints.contains("program specified minimum size: 328 by 245"))
        << hints.toStdString();
    EXPECT_TRUE(hints.contains("program specified maximum size: 328 by 245"))
        << hints.toStdString();
    EXPECT_EQ(m_desktop.Geometry(window), QRect(kCentred, QSize(328, 245)));

    // A dialog, modal, borderless, as before.
    const QString kind = Properties(window, {"_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"});
    EXPECT_TRUE(kind.contains("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"))
        << kind.toStdString();
    EXPECT_TRUE(kind.contains("_NET_WM_STATE_MODAL")) << kind.toStdString();

    // Asked to maximise, the manager keeps it at its size.
    qputenv("DISPLAY", m_desktop.Display().toLocal8Bit());
    xcb_window_t root = 0;
    const XcbConnection connection = ConnectToDisplay(root);
    ASSERT_TRUE(connection);
    xcb_connection_t* c = connection.get();
    SendRootMessage(c, root, static_cast<xcb_window_t>(window), InternAtom(c, "_NET_WM_STATE"),
                    {1, InternAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                     InternAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"), kEwmhSourceUser, 0});
    xcb_flush(c);
    QThread::msleep(1000);
    EXPECT_EQ(m_desktop.Geometry(window).size(), QSize(328, 245));
}

// Keyboard alone, as the window manager gives the new window the focus: an arrow selects the
// top row and enables Log In, Enter opens its page.
TEST_F(WindowManagerE2e, KeyboardAloneSelectsADeviceAndLogsIn) {
    ASSERT_NE(StartAndFindWindow(), 0u);
    auto listed = [](const QJsonObject& line) { return !line["rows"].toArray().isEmpty(); };
    ASSERT_TRUE(m_session.WaitForTrace(listed, kWindowTimeoutMs));
    m_desktop.Key("Down");
    QJsonObject selected;
    ASSERT_TRUE(m_session.WaitForTrace(
        [](const QJsonObject& line) {
            return line["selected"].toInt() == 0 && line["controls"]["2107"]["enabled"].toBool();
        },
        5000, &selected));
    const QString address = selected["rows"][0][1].toString();
    m_desktop.Key("Return");
    QDeadlineTimer deadline(5000);
    while (m_session.Calls().isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    EXPECT_EQ(m_session.Calls(), (QList<QStringList>{{"xdg-open", "http://" + address}}));
    EXPECT_EQ(m_pProgram->state(), QProcess::Running);
}

// A tap on the top band (press and release at once, as a touchpad gives it) leaves the window
// where it is, also when the pointer then moves on; a drag moves it.
TEST_F(WindowManagerE2e, ATapOnTheTopBandLeavesTheWindowAndADragMovesIt) {
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_session.WaitForTrace([](const QJsonObject& l) { return l["event"] == "paint"; },
                                       kWindowTimeoutMs));
    const QRect start = m_desktop.Geometry(window);
    const QString band = QString("%1 %2").arg(start.x() + 150).arg(start.y() + 10);
    auto xdotool = [&](const QString& commands) {
        m_desktop.RunTool("xdotool", commands.split(u' '));
    };
    xdotool("mousemove " + band + " mousedown 1 mouseup 1");
    QThread::msleep(300);
    xdotool("mousemove 100 500");
    QThread::msleep(300);
    xdotool("mousemove 120 520");
    QThread::msleep(500);
    EXPECT_EQ(m_desktop.Geometry(window).topLeft(), start.topLeft()) << "stuck to the pointer";

    xdotool("mousemove " + band + " mousedown 1");
    for (int step = 0; step < 10; ++step) {
        xdotool("mousemove_relative -- 5 5");
        QThread::msleep(50);
    }
    xdotool("mouseup 1");
    QDeadlineTimer moved(3000);
    while (m_desktop.Geometry(window).topLeft() == start.topLeft() && !moved.hasExpired()) {
        QThread::msleep(50);
    }
    EXPECT_NE(m_desktop.Geometry(window).topLeft(), start.topLeft()) << "a drag did not move it";
}

// A second start brings back a minimised window and gives it the keyboard focus, as the
// user asked for it by starting the program again.
TEST_F(WindowManagerE2e, SecondStartRestoresAMinimisedWindowAndFocusesIt) {
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_session.WaitForTrace([](const QJsonObject& l) { return l["event"] == "paint"; },
                                       kWindowTimeoutMs));
    auto visible = [&] {
        return m_desktop.RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Lumisca$"})
            .contains(QString::number(window));
    };
    m_desktop.RunTool("xdotool", {"windowminimize", QString::number(window)});
    QDeadlineTimer hidden(5000);
    while (visible() && !hidden.hasExpired()) {
        QThread::msleep(50);
    }
    ASSERT_FALSE(visible()) << "not minimised";

    QProcess* second = m_session.StartProgram(m_options);
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    QDeadlineTimer back(5000);
    while (!(visible() && m_desktop.RunTool("xdotool", {"getwindowfocus"}).trimmed() ==
                              QString::number(window)) &&
           !back.hasExpired()) {
        QThread::msleep(50);
    }
    EXPECT_TRUE(visible());
    EXPECT_EQ(m_desktop.RunTool("xdotool", {"getwindowfocus"}).trimmed(), QString::number(window));
    EXPECT_EQ(m_pProgram->state(), QProcess::Running);
}

// The start-up notification messages that reach the root window, each put together from its
// pieces (_NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO up to the closing zero byte).
class CStartupMessages {
public:
    explicit CStartupMessages(const QString& display) {
        qputenv("DISPLAY", display.toLocal8Bit());
        m_connection = ConnectToDisplay(m_root);
        if (!m_connection) {
            return;
        }
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(C(), m_root, XCB_CW_EVENT_MASK, &mask);
        m_begin = InternAtom(C(), "_NET_STARTUP_INFO_BEGIN");
        m_more = InternAtom(C(), "_NET_STARTUP_INFO");
    }

    bool IsOpen() const { return m_connection != nullptr; }

    // The messages completed so far.
    QStringList Read() {
        free(xcb_get_input_focus_reply(C(), xcb_get_input_focus(C()), nullptr));  // round trip
        while (xcb_generic_event_t* event = xcb_poll_for_event(C())) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                (message->type == m_begin || message->type == m_more)) {
                QByteArray& text = m_pending[message->window];
                if (message->type == m_begin) {
                    text.clear();
                }
                const QByteArray piece(reinterpret_cast<const char*>(message->data.data8), 20);
                const qsizetype end = piece.indexOf('\0');
                text += end < 0 ? piece : piece.left(end);
                if (end >= 0) {
                    m_done << QString::fromUtf8(text);
                    m_pending.remove(message->window);
                }
            }
            free(event);
        }
        return m_done;
    }

private:
    xcb_connection_t* C() const { return m_connection.get(); }

    XcbConnection m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_begin = XCB_ATOM_NONE;
    xcb_atom_t m_more = XCB_ATOM_NONE;
    QMap<xcb_window_t, QByteArray> m_pending;
    QStringList m_done;
};

// Both starts end their launcher's feedback: the first when its window shows, the second, which
// shows nothing, before it hands over to the first and ends.
TEST_F(WindowManagerE2e, EveryStartEndsItsStartupNotification) {
    CStartupMessages messages(m_desktop.Display());
    ASSERT_TRUE(messages.IsOpen());
    m_options.wrapper = {"env", "DESKTOP_STARTUP_ID=e2e-first_TIME100"};
    ASSERT_NE(StartAndFindWindow(), 0u);
    QDeadlineTimer deadline(5000);
    while (!messages.Read().contains("remove: ID=e2e-first_TIME100") && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    ASSERT_TRUE(messages.Read().contains("remove: ID=e2e-first_TIME100"))
        << messages.Read().join(" | ").toStdString();

    m_options.wrapper = {"env", "DESKTOP_STARTUP_ID=e2e second \"copy\"_TIME200",
                         "XDG_ACTIVATION_TOKEN=e2e-token"};
    QProcess* second = m_session.StartProgram(m_options);
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    deadline.setRemainingTime(3000);
    const QString removal = "remove: ID=\"e2e second \\\"copy\\\"_TIME200\"";
    while (!messages.Read().contains(removal) && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    EXPECT_TRUE(messages.Read().contains(removal)) << messages.Read().join(" | ").toStdString();
    EXPECT_EQ(m_pProgram->state(), QProcess::Running);
}

}  // namespace
