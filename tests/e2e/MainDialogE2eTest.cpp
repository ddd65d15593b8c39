// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>

#include <algorithm>

#include <unistd.h>

#include "tests/e2e/E2eDesktop.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ProcessEnd.h"
#include "tests/support/TestApplication.h"

namespace {

// Three devices of the accepted vendors and one of another vendor, on device host 1.
const QStringList kDevices{
    "address=198.18.1.10 id=e2e-1 host=office-nas vendor=KAVEM product=KN-220",
    "address=198.18.1.11 id=e2e-2 host=media-box vendor=QUENDA product=Q-Media4",
    "address=198.18.1.12 id=e2e-3 host=backup-01 vendor=ORVEN product=OR-Backup",
    "address=198.18.1.13 id=e2e-4 host=printer vendor=ELSEWHERE product=LaserJet",
};

// Client positions in the shipped layout: the list at (10, 50) with a header of about 15 pixels and
// rows of 12, the buttons along the bottom.
constexpr QPoint kFirstRow(60, 71);
constexpr QPoint kEmptyListPart(60, 182);
constexpr QPoint kLogIn(57, 221);
constexpr QPoint kRefresh(166, 221);
constexpr QPoint kMyStorage(267, 221);
constexpr QPoint kCloseButton(305, 15);

constexpr int kWindowTimeoutMs = 20000;
// Ten ticks of a second, and room for a slow machine.
constexpr int kCountdownTimeoutMs = 25000;

// The trace names the controls by their layout identifiers, the same in every language.
constexpr char kLogInButton[] = "2107";
constexpr char kRefreshButton[] = "2108";
constexpr char kMyStorageButton[] = "2109";

bool Enabled(const QJsonObject& line, const char* control) {
    return line["controls"][control]["enabled"].toBool();
}

QStringList Addresses(const QJsonObject& line) {
    QStringList addresses;
    for (const QJsonValue& row : line["rows"].toArray()) {
        addresses << row.toArray().at(1).toString();
    }
    return addresses;
}

// A capability set (CapPrm, CapEff, CapAmb: hexadecimal) of the running copy of the program
// file, as /proc shows it; empty when no such process runs.
QString CapabilitySet(const QString& program, const QByteArray& set) {
    for (const QFileInfo& process : QDir("/proc").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo(process.filePath() + "/exe").symLinkTarget() != program) {
            continue;
        }
        QFile status(process.filePath() + "/status");
        if (!status.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(set + ':')) {
                return QString::fromLatin1(line.mid(set.size() + 1)).trimmed();
            }
        }
    }
    return {};
}

// The end of the first countdown: Refresh comes back while the last count is still shown.
bool CountdownDone(const QJsonObject& line) {
    return line["event"] == "state" && Enabled(line, kRefreshButton) &&
           line["waitText"].toString().endsWith(" 1s...");
}

class MainDialogE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "the e2e tests need root for their test LAN";
        ASSERT_TRUE(m_desktop.Start());
        m_options.display = m_desktop.Display();
    }

    // Starts the program and returns its window, found by its title.
    qulonglong StartAndFindWindow() {
        m_pProgram = m_session.StartProgram(m_options);
        const qulonglong window = m_desktop.WaitForWindow("Lumisca", kWindowTimeoutMs);
        if (window == 0) {
            // What the program said, for a failure that does not come back on a second run.
            ADD_FAILURE() << "no window; program " << DescribeEnd(*m_pProgram).toStdString();
        }
        return window;
    }

    void ClickClient(qulonglong window, QPoint point, int count = 1) {
        const QRect frame = m_desktop.Geometry(window);
        m_desktop.Click(frame.x() + point.x(), frame.y() + point.y(), count);
    }

    CTestApplication<QCoreApplication> m_app;
    CE2eDesktop m_desktop;
    CE2eSession m_session;
    CE2eSession::Options m_options;
    QProcess* m_pProgram = nullptr;
};

TEST_F(MainDialogE2e, ShapedWindowCountsDownAndListsTheAnsweringDevices) {
    ASSERT_TRUE(m_session.Up(kDevices));
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    // The program holds no capability, so nothing its user makes it load (a Qt plugin, a
    // library) runs with a privilege; its broadcast search still lists the devices below, with
    // the socket of the port-67 helper.
    const QString program = QDir(m_session.Root()).filePath("bin/lumisca");
    for (const QByteArray set : {"CapPrm", "CapEff", "CapAmb"}) {
        EXPECT_EQ(CapabilitySet(program, set), "0000000000000000") << set.constData();
    }
    const QRect frame = m_desktop.Geometry(window);
    EXPECT_EQ(frame.size(), QSize(328, 245));
    // No window manager to place it: the window centres itself on the 800 x 600 screen.
    EXPECT_EQ(frame.topLeft(), QPoint((800 - 328) / 2, (600 - 245) / 2));

    // From 10 down to 1, Refresh disabled all the while, then Refresh enabled and in the
    // waiting text's place what was found.
    QJsonObject done;
    ASSERT_TRUE(m_session.WaitForTrace(CountdownDone, kCountdownTimeoutMs, &done));
    const QList<QJsonObject> trace = m_session.Trace();
    const qsizetype searching =
        std::find_if(trace.begin(), trace.end(),
                     [](const QJsonObject& l) {
                         return l["event"] == "state" && l["waitVisible"].toBool();
                     }) -
        trace.begin();
    const qsizetype end = trace.indexOf(done);
    ASSERT_LT(searching, end);
    QStringList texts;
    bool listedWhileCounting = false;
    for (qsizetype i = searching; i < end; ++i) {
        EXPECT_FALSE(Enabled(trace[i], kRefreshButton));
        listedWhileCounting = listedWhileCounting || !Addresses(trace[i]).isEmpty();
        const QString text = trace[i]["waitText"].toString();
        if (texts.isEmpty() || texts.last() != text) {
            texts << text;
        }
    }
    QStringList expected;
    for (int seconds = 10; seconds >= 1; --seconds) {
        expected << QString("Searching new devices, please wait %1s...").arg(seconds);
    }
    EXPECT_EQ(texts, expected);
    QJsonObject summary;
    EXPECT_TRUE(m_session.WaitForTrace(
        [](const QJsonObject& l) {
            return l["event"] == "wait" && !l["waitText"].toString().endsWith("s...");
        },
        5000, &summary));
    EXPECT_TRUE(summary["waitVisible"].toBool());
    EXPECT_EQ(summary["waitText"].toString(), "Devices found: 3");
    EXPECT_TRUE(listedWhileCounting);
    QStringList listed = Addresses(done);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"198.18.1.10", "198.18.1.11", "198.18.1.12"}));

    // The two upper corners are cut out of the window (the screen shows through), the lower
    // ones are not.
    const QImage screen = m_desktop.Screenshot();
    const QRgb background = screen.pixel(0, 0);
    auto at = [&](int x, int y) { return screen.pixel(frame.x() + x, frame.y() + y); };
    EXPECT_EQ(at(0, 0), background);
    EXPECT_EQ(at(327, 0), background);
    EXPECT_EQ(at(0, 3), background);
    EXPECT_NE(at(5, 0), background);
    EXPECT_NE(at(0, 244), background);
    EXPECT_NE(at(327, 244), background);
    const QImage shot = screen.copy(frame);
    shot.save(QStringLiteral(LUMISCA_E2E_SCREENSHOT));
}

TEST_F(MainDialogE2e, SelectedDeviceOpensItsPageAndItsShare) {
    ASSERT_TRUE(m_session.Up(kDevices));
    const QString device = "198.18.1.11";
    m_options.listing = QString(
                            "Mount(0): public on %1 -> smb://%1/public/\n"
                            "Mount(1): public on 198.18.1.110 -> smb://198.18.1.110/public/\n"
                            "Mount(2): my share on %1 -> smb://%1/my%20share/\n")
                            .arg(device);
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    QJsonObject done;
    ASSERT_TRUE(m_session.WaitForTrace(CountdownDone, kCountdownTimeoutMs, &done));
    ASSERT_EQ(Addresses(done).size(), 3);

    // A double-click on the empty part opens nothing and selects nothing.
    ClickClient(window, kEmptyListPart, 2);
    QThread::msleep(1500);
    EXPECT_TRUE(m_session.Calls().isEmpty());

    ClickClient(window, kFirstRow);
    QJsonObject selected;
    ASSERT_TRUE(m_session.WaitForTrace(
        [](const QJsonObject& l) { return l["selected"].toInt() == 0 && Enabled(l, kLogInButton); },
        5000, &selected));
    EXPECT_TRUE(Enabled(selected, kMyStorageButton));
    const QString top = Addresses(selected).at(0);

    ClickClient(window, kLogIn);
    QDeadlineTimer deadline(5000);
    while (m_session.Calls().isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    ASSERT_EQ(m_session.Calls(), (QList<QStringList>{{"xdg-open", "http://" + top}}));

    // Make the listed share belong to the selected device, whichever it is.
    m_options.listing.replace(device, top);
    QFile listing(m_session.Root() + "/listing.txt");
    ASSERT_TRUE(listing.open(QIODevice::WriteOnly | QIODevice::Truncate));
    listing.write(m_options.listing.toUtf8());
    listing.close();

    ClickClient(window, kMyStorage);
    const QList<QStringList> expected{
        {"xdg-open", "http://" + top},
        {"gio", "mount", "-l"},
        {"gio", "mount", "-u", "smb://" + top + "/public/"},
        {"gio", "mount", "-u", "smb://" + top + "/my%20share/"},
        {"xdg-open", "smb://" + top + "/"},
    };
    deadline.setRemainingTime(5000);
    while (m_session.Calls().size() < expected.size() && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    EXPECT_EQ(m_session.Calls(), expected);
}

TEST_F(MainDialogE2e, SecondStartBringsTheFirstToTheFrontAndEnds) {
    ASSERT_TRUE(m_session.Up(kDevices));
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    const QRect frame = m_desktop.Geometry(window);
    // Another window over the dialog.
    QProcess cover;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_desktop.Display());
    cover.setProcessEnvironment(env);
    cover.start("xmessage", {"-name", "cover", "-geometry",
                             QString("400x300+%1+%2").arg(frame.x()).arg(frame.y()), "cover"});
    const qulonglong coverWindow = m_desktop.WaitForWindow("cover", kWindowTimeoutMs);
    ASSERT_NE(coverWindow, 0u);
    auto above = [&](qulonglong upper, qulonglong lower) {
        const QList<qulonglong> order = m_desktop.StackingOrder();
        return order.indexOf(upper) > order.indexOf(lower);
    };
    ASSERT_TRUE(above(coverWindow, window));

    QProcess* second = m_session.StartProgram(m_options);
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(above(window, coverWindow));
    EXPECT_EQ(m_desktop.RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Lumisca$"})
                  .split('\n', Qt::SkipEmptyParts)
                  .size(),
              1);
    EXPECT_FALSE(HasEnded(*m_pProgram)) << DescribeEnd(*m_pProgram).toStdString();
    cover.kill();
    cover.waitForFinished();
}

TEST_F(MainDialogE2e, UnwritableBaseFolderShowsTheFailureAndSendsNothing) {
    ASSERT_TRUE(m_session.Up(kDevices));
    // Everything the device host hears from the program's address.
    const QString capture = m_session.Root() + "/capture.txt";
    QProcess* tcpdump = m_session.StartInHost(
        "dev1",
        {"sh", "-c",
         "exec tcpdump -i lan0 -n -l udp and src host 198.18.0.1 >" + capture + " 2>/dev/null"});
    QThread::msleep(1000);

    // A folder of root's that the program's user cannot write into.
    const QString locked = m_session.Root() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    m_options.baseFolder = locked;
    const qulonglong box = StartAndFindWindow();
    ASSERT_NE(box, 0u);
    QThread::msleep(2000);
    const QSize boxSize = m_desktop.Geometry(box).size();
    EXPECT_NE(boxSize, QSize(328, 245));  // the message, not the dialog
    EXPECT_GE(boxSize.width(), 328) << "room for the title";
    m_desktop.Key("Return");
    ASSERT_TRUE(m_pProgram->waitForFinished(10000));
    // The message, then which folder failed and why.
    EXPECT_TRUE(QString::fromLocal8Bit(m_pProgram->readAllStandardError())
                    .contains("Failed to create the configuration file! The folder " + locked +
                              "/KavemSearchTools could not be made private to you."));
    EXPECT_TRUE(m_session.Trace().isEmpty());
    QFile heard(capture);
    ASSERT_TRUE(heard.open(QIODevice::ReadOnly));
    EXPECT_TRUE(heard.readAll().trimmed().isEmpty());

    // The same capture hears a start with a usable folder.
    m_options.baseFolder.clear();
    ASSERT_NE(StartAndFindWindow(), 0u);
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && QFile(capture).size() == 0) {
        QThread::msleep(100);
    }
    EXPECT_GT(QFile(capture).size(), 0);
    tcpdump->terminate();
}

// Started without a session bus (as the tests start it), the program must not leave the bus
// that the D-Bus library would start for it (dbus-launch and dbus-daemon) running after it ends.
TEST_F(MainDialogE2e, NoHelperOutlivesTheProgramWithoutASessionBus) {
    ASSERT_TRUE(QFile::exists("/usr/bin/dbus-launch")) << "dbus-x11 is needed to see the fault";
    ASSERT_TRUE(m_session.Up(kDevices));
    const qulonglong window = StartAndFindWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_session.WaitForTrace([](const QJsonObject& l) { return l["event"] == "paint"; },
                                       kWindowTimeoutMs));
    ClickClient(window, kCloseButton);
    ASSERT_TRUE(m_pProgram->waitForFinished(10000)) << "the close button did not end it";
    QThread::msleep(500);
    // Every process left in the program's host, by name.
    QProcess* left = m_session.StartInHost(
        "program", {"sh", "-c",
                    "me=$(readlink /proc/self/ns/net); for p in /proc/[0-9]*; do "
                    "[ \"$(readlink $p/ns/net 2>/dev/null)\" = \"$me\" ] && cat $p/comm; done"});
    ASSERT_TRUE(left->waitForFinished(10000));
    const QStringList names = QString::fromLocal8Bit(left->readAllStandardOutput()).split('\n');
    EXPECT_TRUE(names.filter("dbus").isEmpty()) << names.join(' ').toStdString();
}

TEST(ProgramE2e, RefusesToRunAsRoot) {
    ASSERT_EQ(geteuid(), 0u);
    QProcess program;
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    program.setProcessEnvironment(env);
    // In a namespace of its own, should it ever get as far as the network.
    program.start("unshare", {"-n", QStringLiteral(LUMISCA_PROGRAM)});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromLocal8Bit(program.readAllStandardError()).contains("refusing to run as root"));
}

}  // namespace
