// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/BaseFolder.h"
#include "tests/support/LinuxByNature.h"

namespace {

class BaseFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        qunsetenv("LUMISCA_BASE_DIR");
        qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath("home/.local/share")));
    }
    void TearDown() override {
        qunsetenv("LUMISCA_BASE_DIR");
        qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir scratch;
};

TEST_F(BaseFolderTest, OperatorSettingWinsWithoutTrailingSeparator) {
    qputenv("LUMISCA_BASE_DIR", "/srv/base/");
    // Absolute as given; on Windows with the drive of the current folder.
    const QString base = QFileInfo(QStringLiteral("/srv/base")).absoluteFilePath();
    EXPECT_EQ(GetBaseFolderPath(), base);
    EXPECT_EQ(GetWorkFolderPath(), base + "/KavemSearchTools");
    EXPECT_EQ(GetPictureFolderPath(), base + "/KavemSearchTools/Picture");
    EXPECT_EQ(GetBaseFolderFile("\\KavemSearchTools\\Picture\\logo.png"),
              base + "/KavemSearchTools/Picture/logo.png");
    EXPECT_EQ(GetBaseFolderFile(""), base);
    EXPECT_FALSE(QFileInfo::exists(base));  // the setting is used as given, not made
}

TEST_F(BaseFolderTest, RelativeSettingBecomesAbsolute) {
    qputenv("LUMISCA_BASE_DIR", "relative/base");
    EXPECT_EQ(GetBaseFolderPath(), QDir::current().absoluteFilePath("relative/base"));
}

TEST_F(BaseFolderTest, EmptySettingFallsBackToThePrivateDataHome) {
    SKIP_LINUX_BY_NATURE("the XDG data home and its modes");
    qputenv("LUMISCA_BASE_DIR", "");
    const QString home = scratch.filePath("home/.local/share");
    EXPECT_EQ(GetBaseFolderPath(), home);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(home).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(scratch.filePath("home")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(BaseFolderTest, UnusableDataHomeGivesEmptyPaths) {
    SKIP_LINUX_BY_NATURE("the XDG data home and its modes");
    // A regular file where the data home should be: nothing can be named.
    QFile blocker(scratch.filePath("home"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(GetBaseFolderPath().isEmpty());
    EXPECT_TRUE(GetBaseFolderFile("\\KavemSearchTools").isEmpty());
    EXPECT_TRUE(GetWorkFolderPath().isEmpty());
}

TEST(HostRelativePath, TurnsBackslashesIntoSeparators) {
    EXPECT_EQ(ToHostRelativePath("\\KavemSearchTools\\WndLayoutInfo.xml"),
              "/KavemSearchTools/WndLayoutInfo.xml");
    EXPECT_EQ(ToHostRelativePath(""), "");
    EXPECT_EQ(ToHostRelativePath("/already/host"), "/already/host");
}

}  // namespace
