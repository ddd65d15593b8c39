// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

// One end-to-end scene: a test LAN (tests/net/testlan) with the device simulator on one device
// host, and Lumisca started in the program host as an unprivileged user, on a given display,
// with stand-in xdg-open, gio and umount first on its PATH that record how they were called.
class CE2eSession {
public:
    CE2eSession();
    ~CE2eSession();

    // The LAN and the simulator playing `devices` ("address=... id=... host=..." each) on
    // device host 1, whose addresses are 198.18.1.10 and up.
    bool Up(const QStringList& devices);

    struct Options {
        QString display;
        QString baseFolder;   // empty: a fresh folder of the program's user
        QString listing;      // what the stand-in `gio mount -l` prints
        QStringList wrapper;  // a command the program runs under, such as /usr/bin/time -v
    };
    // Starts a copy of Lumisca; each copy has its own process object, all share one user.
    QProcess* StartProgram(const Options& options);

    // Runs a command in a host of the LAN ("program", "dev1") and returns its process.
    QProcess* StartInHost(const QString& host, const QStringList& command);

    // The dialog's trace lines so far, and waiting for one that satisfies `test`.
    QList<QJsonObject> Trace() const;
    void ClearTrace() const;
    bool WaitForTrace(const std::function<bool(const QJsonObject&)>& test, int timeoutMs,
                      QJsonObject* found = nullptr) const;

    // The stand-in calls so far: program name then each argument, one list per call.
    QList<QStringList> Calls() const;

    QString Root() const { return m_root.path(); }

private:
    bool RunTestlan(const QStringList& arguments) const;
    void WriteStandIns();

    QTemporaryDir m_root;
    QString m_strLan;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// Unprivileged user the program runs as in the tests (nobody).
inline constexpr int kProgramUid = 65534;
inline constexpr int kProgramGid = 65534;
