// SPDX-License-Identifier: MIT
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <QProcess>
#include <QThread>

#include "platform/ShellActions.h"

namespace {

constexpr int kPauseAfterCommandMs = 100;

void ShellOpen(const QString& location) {
    ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(location.utf16()), nullptr,
                  nullptr, SW_SHOWNORMAL);
}

}  // namespace

void RunHiddenCommand(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
    process.startDetached();
    QThread::msleep(kPauseAfterCommandMs);
}

void OpenWithDesktop(const QUrl& url) {
    ShellOpen(url.toString(QUrl::FullyEncoded));
}

// The shell may hand the location to extensions that use COM, which wants every thread that
// calls into it initialised.
void OpenWithDesktopFromAnyThread(const QString& location) {
    const HRESULT initialised =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ShellOpen(location);
    if (SUCCEEDED(initialised)) {
        CoUninitialize();
    }
}
