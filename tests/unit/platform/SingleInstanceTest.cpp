// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/SingleInstance.h"
#include "tests/support/TestApplication.h"

namespace {

using Claim = CSingleInstance::Claim;

// A second copy on another thread, as a second process would be, while this thread serves
// the owner's socket.
bool SecondCopyIsRefusedAndAnswered(const QByteArray& activationToken = {}) {
    std::atomic<int> answer{-1};
    std::thread second([&] {
        CSingleInstance copy("lumisca-test");
        answer = copy.Acquire() == Claim::OtherRunning && copy.AskOwnerToActivate(activationToken)
                     ? 1
                     : 0;
    });
    QDeadlineTimer deadline(10000);
    while (answer == -1 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    second.join();
    return answer == 1;
}

// Each test gets its own temporary and runtime folders through the environment.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_cache = m_root.filePath("home/.cache");
        m_runtime = m_root.filePath("runtime");
        ASSERT_TRUE(QDir().mkpath(m_runtime));
        chmod(QFile::encodeName(m_runtime).constData(), 0700);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
    }
    void TearDown() override {
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    QString FallbackFolder() const {
        return m_cache + "/lumisca-test-" + QSysInfo::machineHostName();
    }

    CTestApplication<QCoreApplication> m_app;
    QTemporaryDir m_root;
    QString m_cache;
    QString m_runtime;
};

TEST_F(SingleInstanceTest, SecondCopyWakesTheOwnerAndWaitsForIt) {
    CSingleInstance owner("lumisca-test");
    ASSERT_EQ(owner.Acquire(), Claim::Owner);
    EXPECT_EQ(CSingleInstance::PrivateFolder("lumisca-test"), m_runtime + "/lumisca-test");
    int activations = 0;
    QObject::connect(&owner, &CSingleInstance::ActivateRequested, [&] { ++activations; });

    EXPECT_TRUE(SecondCopyIsRefusedAndAnswered());
    EXPECT_EQ(activations, 1);
}

// The later copy's activation token reaches the owner; what is not a token goes as none.
TEST_F(SingleInstanceTest, ActivationTokenOfTheLaterCopyReachesTheOwner) {
    CSingleInstance owner("lumisca-test");
    ASSERT_EQ(owner.Acquire(), Claim::Owner);
    QStringList tokens;
    QObject::connect(&owner, &CSingleInstance::ActivateRequested,
                     [&](const QString& token) { tokens << token; });
    const QByteArray longest(CSingleInstance::kMaxActivationTokenBytes, 'k');
    const struct {
        QByteArray sent;
        QString received;
    } cases[] = {
        {"kwin-4711_TIME123", "kwin-4711_TIME123"},
        {"", ""},
        {longest, QString::fromLatin1(longest)},
        {longest + 'k', ""},
        {"two words", ""},
        {"line\nbreak", ""},
        {"caf\xc3\xa9", ""},
    };
    for (const auto& test : cases) {
        tokens.clear();
        EXPECT_TRUE(SecondCopyIsRefusedAndAnswered(test.sent)) << test.sent.constData();
        EXPECT_EQ(tokens, QStringList{test.received}) << test.sent.constData();
    }
}

TEST_F(SingleInstanceTest, ReleaseLetsTheNextCopyOwn) {
    CSingleInstance first("lumisca-test");
    ASSERT_EQ(first.Acquire(), Claim::Owner);
    CSingleInstance second("lumisca-test");
    EXPECT_EQ(second.Acquire(), Claim::OtherRunning);
    first.Release();
    CSingleInstance third("lumisca-test");
    EXPECT_EQ(third.Acquire(), Claim::Owner);
}

TEST_F(SingleInstanceTest, StaleSocketOfAnEndedCopyIsReplaced) {
    const QString folder = m_runtime + "/lumisca-test";
    ASSERT_TRUE(QDir().mkpath(folder));
    chmod(QFile::encodeName(folder).constData(), 0700);
    QFile stale(folder + "/instance.socket");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    CSingleInstance owner("lumisca-test");
    ASSERT_EQ(owner.Acquire(), Claim::Owner);

    EXPECT_TRUE(SecondCopyIsRefusedAndAnswered());
}

// The user's cache folder, made when missing.
TEST_F(SingleInstanceTest, UnsafeRuntimeFolderFallsBackToAPrivateFolder) {
    chmod(QFile::encodeName(m_runtime).constData(), 0777);
    EXPECT_EQ(CSingleInstance::PrivateFolder("lumisca-test"), FallbackFolder());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(FallbackFolder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Another user who makes the folder names of the temporary folder first takes nothing.
TEST_F(SingleInstanceTest, FoldersTakenInTheTemporaryFolderDoNotMatter) {
    qunsetenv("XDG_RUNTIME_DIR");
    const QString tmp = m_root.filePath("tmp");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    for (const QString& name :
         {QString("lumisca-test"), "lumisca-test-" + QString::number(geteuid())}) {
        const QByteArray taken = QFile::encodeName(tmp + '/' + name);
        ASSERT_TRUE(QDir().mkpath(tmp + '/' + name));
        chmod(taken.constData(), 0777);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(taken.constData(), 65534, 65534), 0);
        }
    }
    CSingleInstance owner("lumisca-test");
    EXPECT_EQ(owner.Acquire(), Claim::Owner);
}

TEST_F(SingleInstanceTest, PlantedFoldersAreRefused) {
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(m_cache));
    const QByteArray folder = QFile::encodeName(FallbackFolder());
    // A symbolic link to a folder someone else controls.
    ASSERT_EQ(symlink(QFile::encodeName(m_runtime).constData(), folder.constData()), 0);
    CSingleInstance viaLink("lumisca-test");
    EXPECT_EQ(viaLink.Acquire(), Claim::Failed);
    // A folder that others may write into.
    ASSERT_EQ(unlink(folder.constData()), 0);
    ASSERT_EQ(mkdir(folder.constData(), 0777), 0);
    chmod(folder.constData(), 0777);
    CSingleInstance shared("lumisca-test");
    EXPECT_EQ(shared.Acquire(), Claim::Failed);
}

TEST_F(SingleInstanceTest, PlantedLockFileLinkIsRefused) {
    const QString folder = m_runtime + "/lumisca-test";
    ASSERT_TRUE(QDir().mkpath(folder));
    chmod(QFile::encodeName(folder).constData(), 0700);
    const QString target = m_root.filePath("victim");
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(),
                      QFile::encodeName(folder + "/instance.lock").constData()),
              0);
    CSingleInstance copy("lumisca-test");
    EXPECT_EQ(copy.Acquire(), Claim::Failed);
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
