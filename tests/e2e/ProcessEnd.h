// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>

// How a child of a test ended. The tests run no event loop, and without one QProcess::state()
// never learns that a child has exited: only waitForFinished() reads the child's end.

// True when the child has ended, waiting at most waitMs for it.
inline bool HasEnded(QProcess& process, int waitMs = 0) {
    return process.state() == QProcess::NotRunning || process.waitForFinished(waitMs);
}

// "ended with exit code N", "ended by signal N", "still running" or "did not start: ...",
// waiting at most waitMs for the end, then what the child wrote to its standard error when
// that channel is read apart.
inline QString DescribeEnd(QProcess& process, int waitMs = 0) {
    QString end;
    if (process.error() == QProcess::FailedToStart) {
        end = QStringLiteral("did not start: ") + process.errorString();
    } else if (!HasEnded(process, waitMs)) {
        end = QStringLiteral("still running");
    } else if (process.exitStatus() == QProcess::CrashExit) {
        end = QStringLiteral("ended by signal %1").arg(process.exitCode());
    } else {
        end = QStringLiteral("ended with exit code %1").arg(process.exitCode());
    }
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return said.isEmpty() ? end : end + QStringLiteral(", said: ") + said;
}
