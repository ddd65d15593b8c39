// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "app/DeviceActions.h"
#include "app/ShareBrowser.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WebPageRecorder.h"

namespace {

// Stand-ins for gio, umount and xdg-open first on PATH record each call as
// "name<TAB>arg<TAB>arg...", so that the argument vectors can be compared exactly.
class DeviceActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QByteArray recorder =
            "#!/bin/sh\n"
            "{ printf '%s' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '\\t%s' \"$a\"; "
            "done; printf '\\n'; } >>\"" +
            QFile::encodeName(m_dir.filePath("calls.log")) + "\"\n";
        const QByteArray listing = "[ \"$1 $2\" = \"mount -l\" ] && cat \"" +
                                   QFile::encodeName(m_dir.filePath("listing.txt")) + "\"\n";
        Write("gio", recorder + listing);
        Write("umount", recorder);
        Write("xdg-open", recorder);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_path);
        qunsetenv("DISPLAY");
        QDesktopServices::setUrlHandler("http", &m_pages, "Open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("http");
        qputenv("PATH", m_path);
    }

    void Write(const QString& name, const QByteArray& script) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void Listing(const QByteArray& text) {
        QFile file(m_dir.filePath("listing.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QList<QStringList> Calls() const {
        QFile file(m_dir.filePath("calls.log"));
        QList<QStringList> calls;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line :
                 QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
                calls.append(line.split('\t'));
            }
        }
        return calls;
    }
    QList<QStringList> WaitForCalls(qsizetype count) const {
        QDeadlineTimer deadline(5000);
        while (Calls().size() < count && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        return Calls();
    }

    CTestApplication<QCoreApplication> m_app;
    QTemporaryDir m_dir;
    QByteArray m_path;
    WebPageRecorder m_pages;
};

TEST_F(DeviceActionsTest, MyStorageUnmountsTheDevicesSharesThenOpensIt) {
    Listing(
        "Mount(0): public on 192.0.2.5 -> smb://192.0.2.5/public/\n"
        "Mount(1): public on 192.0.2.50 -> smb://192.0.2.50/public/\n"
        "Mount(2): odd -> smb://192.0.2.5/odd name/\n");
    OpenDeviceStorage("192.0.2.5");
    const QList<QStringList> expected{
        {"gio", "mount", "-l"},
        {"gio", "mount", "-u", "smb://192.0.2.5/public/"},
        {"gio", "mount", "-u", "smb://192.0.2.5/odd name/"},
        {"xdg-open", "smb://192.0.2.5/"},
    };
    EXPECT_EQ(WaitForCalls(expected.size()), expected);
}

TEST_F(DeviceActionsTest, LogInOpensTheDevicesPage) {
    OpenDeviceWebPage("192.0.2.5");
    EXPECT_EQ(m_pages.m_urls, QStringList{"http://192.0.2.5"});
}

TEST_F(DeviceActionsTest, AddressesThatAreNotPlainHostTextDoNothing) {
    Listing("Mount(0): x -> smb://192.0.2.5/public/\n");
    for (const char* address : {"", "192.0.2.5/public", "192.0.2.5 ", "\"192.0.2.5\"",
                                "192.0.2.5;reboot", "192.0.2.5\\share", "$(reboot)"}) {
        OpenDeviceStorage(address);
        OpenDeviceWebPage(address);
    }
    QThread::msleep(500);
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_TRUE(m_pages.m_urls.isEmpty());
}

// Without a thread to open the share on, My Storage gives up quietly rather than end the program.
void OpenWithoutThreads() {
    // Root's rights would lift the process limit.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::_Exit(2);
    }
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) {
        std::_Exit(3);
    }
    CShareBrowser::GetInstance().Open("smb://192.0.2.5/");
    std::_Exit(CShareBrowser::GetInstance().LastPath() == "smb://192.0.2.5/" ? 0 : 4);
}

TEST(ShareBrowserDeathTest, NoThreadForTheOpeningLeavesTheProgramRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWithoutThreads(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
