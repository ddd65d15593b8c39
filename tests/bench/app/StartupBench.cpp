// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/e2e/E2eDesktop.h"
#include "tests/e2e/E2eSession.h"
#include "tests/support/BenchmarkMain.h"

// The real program on a display of its own inside a test LAN with three devices: the time from
// its start to the first paint of the dialog, and the peak memory of the process
// (/usr/bin/time -v), one start per iteration. Needs root for the LAN.
namespace {

const QStringList kDevices{
    "address=198.18.1.10 id=b-1 host=office-nas vendor=KAVEM product=KN-220",
    "address=198.18.1.11 id=b-2 host=media-box vendor=QUENDA product=Q-Media4",
    "address=198.18.1.12 id=b-3 host=backup-01 vendor=ORVEN product=OR-Backup",
};

constexpr int kTimeoutMs = 20000;
// What CTest counts as skipped for this program.
constexpr int kSkipped = 77;
// The centre of the close button of the English layout, in the window.
constexpr QPoint kCloseButton(305, 15);

qint64 MaxResidentKb(const QString& timeReport) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"))
            .match(timeReport);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

void BM_StartToFirstPaint(benchmark::State& state) {
    CE2eDesktop desktop;
    CE2eSession session;
    if (!desktop.Start() || !session.Up(kDevices)) {
        state.SkipWithError("no display or no test LAN");
        return;
    }
    CE2eSession::Options options;
    options.display = desktop.Display();
    options.wrapper = {"/usr/bin/time", "-v"};
    std::vector<qint64> peaksKb;
    std::vector<qint64> paintsMs;
    for (auto _ : state) {
        session.ClearTrace();
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        QProcess* program = session.StartProgram(options);
        QJsonObject painted;
        if (!session.WaitForTrace([](const QJsonObject& l) { return l["event"] == "paint"; },
                                  kTimeoutMs, &painted)) {
            state.SkipWithError("the dialog was not painted");
            return;
        }
        paintsMs.push_back(painted["ms"].toInteger() - start);
        state.SetIterationTime(double(paintsMs.back()) / 1000.0);
        // Closed through its close button, as a user ends it: a key sent to the window is
        // synthetic and ignored, and a copy left running would meet the next start.
        const qulonglong window = desktop.WaitForWindow("Lumisca", kTimeoutMs);
        const QRect frame = desktop.Geometry(window);
        desktop.Click(frame.x() + kCloseButton.x(), frame.y() + kCloseButton.y());
        if (!program->waitForFinished(kTimeoutMs) || program->exitCode() != 0) {
            state.SkipWithError("the program did not end through its close button");
            return;
        }
        const qint64 peakKb =
            MaxResidentKb(QString::fromLocal8Bit(program->readAllStandardError()));
        if (peakKb <= 0) {
            state.SkipWithError("no memory figure from /usr/bin/time");
            return;
        }
        peaksKb.push_back(peakKb);
    }
    if (!peaksKb.empty()) {
        std::sort(paintsMs.begin(), paintsMs.end());
        std::sort(peaksKb.begin(), peaksKb.end());
        state.counters["first_paint_ms_median"] = double(paintsMs[paintsMs.size() / 2]);
        state.counters["peak_rss_MB_median"] = double(peaksKb[peaksKb.size() / 2]) / 1024.0;
        state.counters["peak_rss_MB_max"] = double(peaksKb.back()) / 1024.0;
    }
}
BENCHMARK(BM_StartToFirstPaint)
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
