// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "tests/e2e/E2eDesktop.h"
#include "tests/e2e/ProcessEnd.h"
#include "tests/support/TestApplication.h"

namespace {

class E2eHarness : public ::testing::Test {
protected:
    CTestApplication<QCoreApplication> m_app;
};

struct EndCase {
    const char* script;
    int waitMs;
    const char* described;
};

// A child that has exited is seen as ended although no event loop ran in between.
TEST_F(E2eHarness, DescribesHowAChildEnded) {
    const EndCase cases[] = {
        {"echo gone >&2; exit 3", 5000, "ended with exit code 3, said: gone"},
        {"kill -9 $$", 5000, "ended by signal 9"},
        {"exec sleep 30", 300, "still running"},
    };
    for (const EndCase& c : cases) {
        QProcess child;
        child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)});
        ASSERT_TRUE(child.waitForStarted());
        EXPECT_EQ(DescribeEnd(child, c.waitMs).toStdString(), c.described) << c.script;
        child.kill();
        child.waitForFinished();
    }
}

// A display server that dies at once (say because another server took its display) is
// reported at once, not waited for.
TEST_F(E2eHarness, ServerThatCannotStartFailsAtOnce) {
    QTemporaryDir bin;
    QFile fake(bin.filePath(QStringLiteral("Xvfb")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\necho 'Fatal server error: Server is already active' >&2\nexit 1\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    QElapsedTimer timer;
    timer.start();
    CE2eDesktop desktop;
    const bool started = desktop.Start();
    qputenv("PATH", path);
    EXPECT_FALSE(started);
    EXPECT_LT(timer.elapsed(), 5000);
}

// Servers started side by side each get a display of their own, and each answers.
TEST_F(E2eHarness, EachDesktopGetsADisplayOfItsOwn) {
    std::vector<std::unique_ptr<CE2eDesktop>> desktops;
    QSet<QString> displays;
    for (int i = 0; i < 4; ++i) {
        desktops.push_back(std::make_unique<CE2eDesktop>());
        ASSERT_TRUE(desktops.back()->Start());
        displays.insert(desktops.back()->Display());
    }
    EXPECT_EQ(displays.size(), 4);
    for (const auto& desktop : desktops) {
        EXPECT_EQ(
            desktop->RunTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")})
                .trimmed()
                .toStdString(),
            "800 600")
            << desktop->Display().toStdString();
    }
}

// The server does not reset when its last client leaves: a program started in that moment
// could not connect (a test's second start after the first had ended), and a reset drops
// what the root window holds, as seen here.
TEST_F(E2eHarness, ServerKeepsItsStateWhenTheLastClientLeaves) {
    CE2eDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    const QString name = QStringLiteral("_LUMISCA_E2E_KEPT");
    desktop.RunTool(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("-f"), name, QStringLiteral("8s"),
                     QStringLiteral("-set"), name, QStringLiteral("kept")});
    EXPECT_TRUE(desktop.RunTool(QStringLiteral("xprop"), {QStringLiteral("-root"), name})
                    .contains(QStringLiteral("\"kept\"")));
}

}  // namespace
