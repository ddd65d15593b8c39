// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "tests/e2e/E2eDesktop.h"
#include "tests/e2e/E2eSession.h"
#include "tests/support/BenchmarkMain.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

// The real program on a display of its own inside a test LAN with three devices: the time from
// the program's own start (the exec of its binary, stamped by lumisca-exec-stamp, the last of
// the helpers that launch it) to the first frame of its dialog that reaches the X server (the
// server's damage report on the dialog's window, seen by an X client of the benchmark's own),
// and the peak memory of the process (/usr/bin/time -v), one start per iteration. The run fails
// when the median start takes longer than kGoalMs. Needs root for the LAN.
namespace {

const QStringList kDevices{
    "address=198.18.1.10 id=b-1 host=office-nas vendor=KAVEM product=KN-220",
    "address=198.18.1.11 id=b-2 host=media-box vendor=QUENDA product=Q-Media4",
    "address=198.18.1.12 id=b-3 host=backup-01 vendor=ORVEN product=OR-Backup",
};

constexpr int kTimeoutMs = 20000;
// The dialog's size: the first damage of a window this wide is the dialog's first frame.
constexpr int kDialogWidth = 328;
// The median start to the first frame, at most.
constexpr double kGoalMs = 250;
// What CTest counts as skipped for this program.
constexpr int kSkipped = 77;
// The centre of the close button of the English layout, in the window.
constexpr QPoint kCloseButton(305, 15);

qint64 WallClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Watches the display for the first frame of the dialog: every top-level window gets a damage
// object as it is created, before anything can be drawn into it, and the first damage report
// of a window as wide as the dialog is its first frame reaching the server.
class CFirstFrameWatch {
public:
    explicit CFirstFrameWatch(const QString& display)
        : m_pDisplay(XOpenDisplay(display.toLocal8Bit().constData())) {
        int error = 0;
        if (m_pDisplay == nullptr || !XDamageQueryExtension(m_pDisplay, &m_nDamageEvent, &error)) {
            return;
        }
        XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
        XSync(m_pDisplay, False);
        m_thread = std::thread([this] { Watch(); });
    }
    CFirstFrameWatch(const CFirstFrameWatch&) = delete;
    CFirstFrameWatch& operator=(const CFirstFrameWatch&) = delete;
    ~CFirstFrameWatch() {
        m_bStop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_pDisplay != nullptr) {
            XCloseDisplay(m_pDisplay);
        }
    }

    bool Watching() const { return m_thread.joinable(); }
    // The wall-clock time of the first frame, waiting up to timeoutMs; 0 when none came.
    qint64 WaitForFrame(int timeoutMs) const {
        for (int waited = 0; m_nFrameNs == 0 && waited < timeoutMs; waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_nFrameNs;
    }

private:
    void Watch() {
        while (!m_bStop && m_nFrameNs == 0) {
            if (XPending(m_pDisplay) == 0) {
                pollfd wait = {ConnectionNumber(m_pDisplay), POLLIN, 0};
                ::poll(&wait, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            if (event.type == CreateNotify) {
                XDamageCreate(m_pDisplay, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(m_pDisplay);
            } else if (event.type == m_nDamageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damage.geometry.width == kDialogWidth) {
                    m_nFrameNs = WallClockNs();
                }
            }
        }
    }

    Display* m_pDisplay;
    int m_nDamageEvent = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<qint64> m_nFrameNs{0};
    std::thread m_thread;
};

// The program's start as lumisca-exec-stamp wrote it on standard error; 0 when not there.
qint64 ExecNs(const QString& errors) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("exec_ns=(\\d+)")).match(errors);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

qint64 MaxResidentKb(const QString& timeReport) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"))
            .match(timeReport);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    CE2eDesktop desktop;
    CE2eSession session;
    if (!desktop.Start() || !session.Up(kDevices)) {
        state.SkipWithError("no display or no test LAN");
        return;
    }
    // A copy of the stamp that the program's user can run, as the program's own copy.
    QTemporaryDir helpers;
    const QString stamp = helpers.filePath(QStringLiteral("lumisca-exec-stamp"));
    if (!QFile::copy(QStringLiteral(LUMISCA_EXEC_STAMP), stamp) ||
        !QFile::setPermissions(helpers.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther)) {
        state.SkipWithError("no copy of lumisca-exec-stamp");
        return;
    }
    CE2eSession::Options options;
    options.display = desktop.Display();
    options.wrapper = {"/usr/bin/time", "-v", stamp};
    std::vector<qint64> peaksKb;
    std::vector<double> framesMs;
    for (auto _ : state) {
        session.ClearTrace();
        CFirstFrameWatch watch(desktop.Display());
        if (!watch.Watching()) {
            state.SkipWithError("no X connection with the damage extension");
            return;
        }
        QProcess* program = session.StartProgram(options);
        const qint64 frameNs = watch.WaitForFrame(kTimeoutMs);
        if (frameNs == 0) {
            state.SkipWithError("no frame of the dialog reached the X server");
            return;
        }
        // Closed through its close button, as a user ends it: a key sent to the window is
        // synthetic and ignored, and a copy left running would meet the next start.
        const qulonglong window = desktop.WaitForWindow("Lumisca", kTimeoutMs);
        const QRect frame = desktop.Geometry(window);
        desktop.Click(frame.x() + kCloseButton.x(), frame.y() + kCloseButton.y());
        if (!program->waitForFinished(kTimeoutMs) || program->exitCode() != 0) {
            state.SkipWithError("the program did not end through its close button");
            return;
        }
        const QString errors = QString::fromLocal8Bit(program->readAllStandardError());
        const qint64 execNs = ExecNs(errors);
        const qint64 peakKb = MaxResidentKb(errors);
        if (execNs == 0 || peakKb <= 0) {
            state.SkipWithError("no start stamp or no memory figure");
            return;
        }
        framesMs.push_back(double(frameNs - execNs) / 1e6);
        state.SetIterationTime(framesMs.back() / 1000.0);
        peaksKb.push_back(peakKb);
    }
    if (!peaksKb.empty()) {
        std::sort(framesMs.begin(), framesMs.end());
        std::sort(peaksKb.begin(), peaksKb.end());
        const double median = framesMs[framesMs.size() / 2];
        state.counters["first_frame_ms_median"] = median;
        state.counters["first_frame_goal_ms"] = kGoalMs;
        state.counters["peak_rss_MB_median"] = double(peaksKb[peaksKb.size() / 2]) / 1024.0;
        state.counters["peak_rss_MB_max"] = double(peaksKb.back()) / 1024.0;
        if (median > kGoalMs) {
            state.SkipWithError("the median start to the first frame is over the goal");
        }
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Iterations(7)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (geteuid() != 0) {
        std::fprintf(stderr, "app_startup_bench: skipped, needs root for its test LAN\n");
        return kSkipped;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int result = RunBenchmarksFailingOnError();
    benchmark::Shutdown();
    return result;
}
