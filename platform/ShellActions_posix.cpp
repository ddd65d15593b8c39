// SPDX-License-Identifier: MIT
#include "platform/ShellActions.h"

#include <QDesktopServices>
#include <QProcess>
#include <QThread>

namespace {

constexpr int kPauseAfterCommandMs = 100;

bool StartDetachedQuietly(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace

void RunHiddenCommand(const QString& program, const QStringList& arguments) {
    StartDetachedQuietly(program, arguments);
    QThread::msleep(kPauseAfterCommandMs);
}

void OpenWithDesktop(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

void OpenWithDesktopFromAnyThread(const QString& location) {
    StartDetachedQuietly(QStringLiteral("xdg-open"), {location});
}
