// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "platform/FileManagerWindows.h"
#include "platform/XcbClient.h"
#include "tests/e2e/E2eDesktop.h"
#include "tests/support/TestApplication.h"

namespace {

// This test plays the window manager of a display without one: it keeps _NET_CLIENT_LIST
// and takes the close requests that reach the root window.
class FileManagerWindowsE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.Start());
        qputenv("DISPLAY", m_desktop.Display().toLocal8Bit());
        m_connection.reset(xcb_connect(nullptr, nullptr));
        ASSERT_EQ(xcb_connection_has_error(m_connection.get()), 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(C())).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* error = xcb_request_check(
            C(), xcb_change_window_attributes_checked(C(), m_root, XCB_CW_EVENT_MASK, &mask));
        ASSERT_EQ(error, nullptr);
    }

    xcb_connection_t* C() const { return m_connection.get(); }

    xcb_window_t Window(const std::string& instance, const std::string& cls,
                        const std::string& title) {
        const xcb_window_t window = xcb_generate_id(C());
        xcb_create_window(C(), XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string wmClass = instance + '\0' + cls + '\0';
        xcb_change_property(C(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, wmClass.size(), wmClass.data());
        xcb_change_property(C(), XCB_PROP_MODE_REPLACE, window, InternAtom(C(), "_NET_WM_NAME"),
                            InternAtom(C(), "UTF8_STRING"), 8, title.size(), title.data());
        m_clients.append(window);
        xcb_change_property(C(), XCB_PROP_MODE_REPLACE, m_root, InternAtom(C(), "_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, m_clients.size(), m_clients.constData());
        xcb_flush(C());
        return window;
    }

    // The windows that close requests reached the root for.
    QList<xcb_window_t> CloseRequests() {
        const xcb_atom_t close = InternAtom(C(), "_NET_CLOSE_WINDOW");
        QList<xcb_window_t> windows;
        free(xcb_get_input_focus_reply(C(), xcb_get_input_focus(C()), nullptr));  // round trip
        while (xcb_generic_event_t* event = xcb_poll_for_event(C())) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == close) {
                    windows.append(message->window);
                }
            }
            std::free(event);
        }
        return windows;
    }

    CTestApplication<QCoreApplication> m_app;
    CE2eDesktop m_desktop;
    XcbConnection m_connection;
    xcb_window_t m_root = 0;
    QList<xcb_window_t> m_clients;
};

TEST_F(FileManagerWindowsE2e, OnlyFileManagersShowingTheDeviceAreAskedToClose) {
    const xcb_window_t share = Window("thunar", "Thunar", "smb://198.18.1.10/public/ - Thunar");
    const xcb_window_t named =
        Window("org.gnome.Nautilus", "org.gnome.Nautilus", "my share on 198.18.1.10");
    Window("thunar", "Thunar", "smb://198.18.1.100/public/ - Thunar");
    Window("Navigator", "firefox", "http://198.18.1.10/ - Mozilla Firefox");
    Window("dolphin", "dolphin", "Home — Dolphin");

    CloseDeviceFileManagerWindows("198.18.1.10");
    // The requests travel through the server to this connection.
    QList<xcb_window_t> requests;
    for (int attempt = 0; attempt < 50 && requests.size() < 2; ++attempt) {
        requests += CloseRequests();
    }
    EXPECT_EQ(requests, (QList<xcb_window_t>{share, named}));
}

TEST_F(FileManagerWindowsE2e, WithoutAClientListNothingIsAsked) {
    CloseDeviceFileManagerWindows("198.18.1.10");
    EXPECT_TRUE(CloseRequests().isEmpty());
}

}  // namespace
