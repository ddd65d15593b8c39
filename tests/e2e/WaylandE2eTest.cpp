// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <unistd.h>

#include <algorithm>

#include "tests/e2e/E2eSession.h"
#include "tests/support/TestApplication.h"

namespace {

const QStringList kDevices{
    "address=198.18.1.10 id=wl-1 host=office-nas vendor=KAVEM product=KN-220",
    "address=198.18.1.11 id=wl-2 host=media-box vendor=QUENDA product=Q-Media4",
};

// Weston without a screen (its headless back end drawing in memory, so that it can take a
// screenshot), then the program on it through Qt's Wayland platform, then a screenshot once the
// countdown is over; all as the program's user, in the program's host.
constexpr char kUnderWeston[] = R"sh(
cd "$HOME"
weston --backend=headless-backend.so --use-pixman --debug --socket=wl-e2e --idle-time=0 \
  --width=800 --height=600 >weston.log 2>&1 &
i=0; while [ ! -S "$XDG_RUNTIME_DIR/wl-e2e" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
env -u DISPLAY WAYLAND_DISPLAY=wl-e2e QT_QPA_PLATFORM=wayland "$0" &
program=$!
while [ ! -e countdown.done ] && kill -0 $program 2>/dev/null; do sleep 0.1; done
WAYLAND_DISPLAY=wl-e2e weston-screenshooter
kill $program; wait $program
)sh";

constexpr int kCountdownTimeoutMs = 30000;

bool CountdownDone(const QJsonObject& line) {
    return line["event"] == "state" && line["waitText"].toString().endsWith(" 1s...");
}

// Whether the screen shows, pixel for pixel, row `row` of `picture` somewhere.
bool ShowsPictureRow(const QImage& screen, const QImage& picture, int row) {
    const QImage needle =
        picture.copy(0, row, picture.width(), 1).convertToFormat(QImage::Format_RGB32);
    const QImage haystack = screen.convertToFormat(QImage::Format_RGB32);
    const auto* wanted = reinterpret_cast<const QRgb*>(needle.constScanLine(0));
    for (int y = 0; y < haystack.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(haystack.constScanLine(y));
        for (int x = 0; x + needle.width() <= haystack.width(); ++x) {
            if (std::equal(wanted, wanted + needle.width(), line + x)) {
                return true;
            }
        }
    }
    return false;
}

TEST(WaylandE2e, WindowRunsUnderAWaylandCompositor) {
    ASSERT_EQ(geteuid(), 0u) << "the e2e tests need root for their test LAN";
    CTestApplication<QCoreApplication> app;
    CE2eSession session;
    ASSERT_TRUE(session.Up(kDevices));
    CE2eSession::Options options;
    options.wrapper = {"sh", "-c", kUnderWeston};
    QProcess* run = session.StartProgram(options);

    QJsonObject done;
    ASSERT_TRUE(session.WaitForTrace(CountdownDone, kCountdownTimeoutMs, &done))
        << run->readAllStandardError().toStdString();
    EXPECT_EQ(done["rows"].toArray().size(), kDevices.size());
    EXPECT_TRUE(
        session.WaitForTrace([](const QJsonObject& l) { return l["event"] == "paint"; }, 0));
    // Tell the script to take its picture.
    QFile flag(session.Root() + "/home/countdown.done");
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    ASSERT_TRUE(run->waitForFinished(20000));

    const QStringList shots =
        QDir(session.Root() + "/home").entryList({"wayland-screenshot*.png"}, QDir::Files);
    ASSERT_EQ(shots.size(), 1);
    const QImage screen(session.Root() + "/home/" + shots.first());
    ASSERT_EQ(screen.size(), QSize(800, 600));
    // The dialog's own picture, drawn unscaled: its bottom rows lie under no control.
    const QImage background(QStringLiteral(LUMISCA_DIALOG_PICTURE));
    ASSERT_FALSE(background.isNull());
    for (const int row : {238, 244}) {
        EXPECT_TRUE(ShowsPictureRow(screen, background, row)) << "row " << row;
    }
#ifdef LUMISCA_E2E_SCREENSHOT
    screen.save(QStringLiteral(LUMISCA_E2E_SCREENSHOT));
#endif
}

}  // namespace
