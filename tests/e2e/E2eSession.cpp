// SPDX-License-Identifier: MIT
#include "tests/e2e/E2eSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/ProcessEnd.h"

namespace {

constexpr int kCommandTimeoutMs = 30000;
constexpr int kSimulatorReadyMs = 10000;

// Every stand-in appends "name<TAB>arg<TAB>arg..." to the call log, so blanks inside an
// argument stay visible as such.
constexpr char kRecorder[] = R"sh(#!/bin/sh
{ printf '%s' "$(basename "$0")"; for a in "$@"; do printf '\t%s' "$a"; done; printf '\n'; } >>"$LUMISCA_E2E_CALLS"
)sh";
constexpr char kGioListing[] = R"sh(if [ "$1 $2" = "mount -l" ]; then cat "$LUMISCA_E2E_LISTING"; fi
)sh";

bool WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.setPermissions(permissions);
}

void GiveToProgramUser(const QString& path) {
    if (chown(QFile::encodeName(path).constData(), kProgramUid, kProgramGid) != 0) {
        perror("chown");
    }
}

}  // namespace

CE2eSession::CE2eSession() {
    chmod(QFile::encodeName(m_root.path()).constData(), 0755);
    static int counter = 0;
    m_strLan = QStringLiteral("e2e%1x%2").arg(getpid()).arg(++counter);
    WriteStandIns();
}

CE2eSession::~CE2eSession() {
    for (const auto& process : m_processes) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    RunTestlan({QStringLiteral("down"), m_strLan});
}

bool CE2eSession::RunTestlan(const QStringList& arguments) const {
    QProcess testlan;
    testlan.setProcessChannelMode(QProcess::ForwardedChannels);
    testlan.start(QStringLiteral(LUMISCA_TESTLAN), arguments);
    return testlan.waitForFinished(kCommandTimeoutMs) &&
           testlan.exitStatus() == QProcess::NormalExit && testlan.exitCode() == 0;
}

void CE2eSession::WriteStandIns() {
    const QString bin = m_root.filePath(QStringLiteral("standins"));
    QDir().mkpath(bin);
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    WriteFile(bin + "/xdg-open", kRecorder, executable);
    WriteFile(bin + "/umount", kRecorder, executable);
    WriteFile(bin + "/gio", QByteArray(kRecorder) + kGioListing, executable);
    WriteFile(m_root.filePath(QStringLiteral("calls.log")), {},
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    GiveToProgramUser(m_root.filePath(QStringLiteral("calls.log")));
    // The program's user cannot read the build tree everywhere: it runs a copy of its own.
    QDir().mkpath(m_root.filePath(QStringLiteral("bin")));
    QFile::copy(QStringLiteral(LUMISCA_PROGRAM), m_root.filePath(QStringLiteral("bin/lumisca")));
    for (const char* folder : {"home", "run"}) {
        const QString path = m_root.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        chmod(QFile::encodeName(path).constData(), 0700);
        GiveToProgramUser(path);
    }
}

bool CE2eSession::Up(const QStringList& devices) {
    if (!RunTestlan({QStringLiteral("up"), m_strLan, QStringLiteral("--devices"),
                     QStringLiteral("1"), QStringLiteral("--device-addrs"),
                     QString::number(devices.size())})) {
        return false;
    }
    const QString ready = m_root.filePath(QStringLiteral("simulator.ready"));
    QStringList command{QStringLiteral(LUMISCA_DEVSIM), QStringLiteral("--duration"),
                        QStringLiteral("300"), QStringLiteral("--ready"), ready};
    for (const QString& device : devices) {
        command << QStringLiteral("--device") << device;
    }
    QProcess* simulator = StartInHost(QStringLiteral("dev1"), command);
    QDeadlineTimer deadline(kSimulatorReadyMs);
    while (!QFile::exists(ready) && !deadline.hasExpired() && !HasEnded(*simulator)) {
        QThread::msleep(50);
    }
    if (!QFile::exists(ready)) {
        std::fprintf(stderr, "e2e: the device simulator is not ready: %s\n",
                     qPrintable(DescribeEnd(*simulator)));
        return false;
    }
    return true;
}

QProcess* CE2eSession::StartInHost(const QString& host, const QStringList& command) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(
        QStringLiteral(LUMISCA_TESTLAN),
        QStringList{QStringLiteral("exec"), m_strLan, host, QStringLiteral("--")} + command);
    process->waitForStarted();
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

QProcess* CE2eSession::StartProgram(const Options& options) {
    WriteFile(m_root.filePath(QStringLiteral("listing.txt")), options.listing.toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString base = options.baseFolder;
    if (base.isEmpty()) {
        base = m_root.filePath(QStringLiteral("home/base"));
        QDir().mkpath(base);
        GiveToProgramUser(base);
    }
    const QStringList environment{
        "DISPLAY=" + options.display,
        "PATH=" + m_root.filePath(QStringLiteral("standins")) + ":/usr/bin:/bin",
        "HOME=" + m_root.filePath(QStringLiteral("home")),
        "XDG_RUNTIME_DIR=" + m_root.filePath(QStringLiteral("run")),
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=xcb",
        "LUMISCA_BASE_DIR=" + base,
        "LUMISCA_UI_TRACE=" + m_root.filePath(QStringLiteral("home/trace.jsonl")),
        "LUMISCA_E2E_CALLS=" + m_root.filePath(QStringLiteral("calls.log")),
        "LUMISCA_E2E_LISTING=" + m_root.filePath(QStringLiteral("listing.txt")),
    };
    // As nobody, without any capability: its broadcast search asks the port-67 helper, which
    // is installed with its capability as the package installs it, in a mount namespace of the
    // program's own (an empty folder above the helper's place, so nothing lands on this
    // machine).
    static const QString kInstallHelper = QStringLiteral(
        "set -e; top=$(dirname \"$2\"); while [ ! -d \"$top\" ]; do top=$(dirname \"$top\"); done; "
        "mount -t tmpfs -o mode=0755 lumisca-e2e \"$top\"; install -D -m 0755 \"$1\" \"$2\"; "
        "setcap cap_net_bind_service+ep \"$2\"; shift 2; exec \"$@\"");
    return StartInHost(
        QStringLiteral("program"),
        QStringList{QStringLiteral("unshare"), QStringLiteral("--mount"),
                    QStringLiteral("--propagation"), QStringLiteral("private"),
                    QStringLiteral("sh"), QStringLiteral("-c"), kInstallHelper, QStringLiteral("sh"),
                    QStringLiteral(LUMISCA_PORT67_HELPER),
                    QStringLiteral(LUMISCA_PORT67_HELPER_INSTALLED), QStringLiteral("setpriv"),
                    QStringLiteral("--reuid=%1").arg(kProgramUid),
                    QStringLiteral("--regid=%1").arg(kProgramGid), QStringLiteral("--clear-groups"),
                    QStringLiteral("--inh-caps=-all"), QStringLiteral("env"), QStringLiteral("-i")} +
            environment + options.wrapper +
            QStringList{m_root.filePath(QStringLiteral("bin/lumisca"))});
}

void CE2eSession::ClearTrace() const {
    QFile::remove(m_root.filePath(QStringLiteral("home/trace.jsonl")));
}

QList<QJsonObject> CE2eSession::Trace() const {
    QFile file(m_root.filePath(QStringLiteral("home/trace.jsonl")));
    QList<QJsonObject> lines;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonDocument document = QJsonDocument::fromJson(line);
            if (document.isObject()) {
                lines.append(document.object());
            }
        }
    }
    return lines;
}

bool CE2eSession::WaitForTrace(const std::function<bool(const QJsonObject&)>& test, int timeoutMs,
                               QJsonObject* found) const {
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const QJsonObject& line : Trace()) {
            if (test(line)) {
                if (found) {
                    *found = line;
                }
                return true;
            }
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

QList<QStringList> CE2eSession::Calls() const {
    QFile file(m_root.filePath(QStringLiteral("calls.log")));
    QList<QStringList> calls;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            calls.append(line.split(u'\t'));
        }
    }
    return calls;
}
