// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/WindowFront.h"
#include "platform/XcbClient.h"
#include "tests/e2e/E2eDesktop.h"

namespace {

xcb_window_t InputFocus(xcb_connection_t* c) {
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_NONE};
    std::free(reply);
    return focus;
}

// A shown Qt window on a display of its own; once it is up, the test plays the window manager
// and takes the _NET_WM_STATE requests that reach the root window.
// The second start asks for this: in front without staying on top, and the keyboard focus asked
// for as the user's own request, also for a minimised window, which comes back first.
TEST(WindowFrontE2e, RaisesWithoutStayingOnTopAndAsksForTheFocus) {
    CE2eDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    qputenv("DISPLAY", desktop.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char arg0[] = "e2e";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    XcbConnection connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t* c = connection.get();
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    ASSERT_EQ(error, nullptr);
    const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
    const xcb_atom_t above = InternAtom(c, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t active = InternAtom(c, "_NET_ACTIVE_WINDOW");

    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }));
    BringWindowToFront(&window);
    QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());

    // (action, property) of every state request about the window: 1 adds, 0 removes; and the
    // source of every activation request (2: the user's, through a pager).
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    std::vector<uint32_t> activations;
    // The requests come over a connection of their own, which the server may serve later.
    QDeadlineTimer deadline(3000);
    while ((requests.size() < 2 || activations.empty()) && !deadline.hasExpired()) {
        QThread::msleep(20);
        InputFocus(c);  // a round trip, so that what has arrived is read
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message->type == state &&
                message->window == window.winId()) {
                requests.emplace_back(message->data.data32[0], message->data.data32[1]);
            }
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message->type == active &&
                message->window == window.winId()) {
                activations.push_back(message->data.data32[0]);
            }
            std::free(event);
        }
    }
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{1u, above}, {0u, above}};
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(activations, std::vector<uint32_t>{2u});
}

}  // namespace
