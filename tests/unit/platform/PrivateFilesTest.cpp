// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/PrivateFiles.h"

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    QString Path(const char* name) const { return scratch.filePath(name); }

    static mode_t Mode(const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
    }

    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir scratch;
};

TEST_F(PrivateFilesTest, CreatesOneLevelWithModeSevenHundred) {
    EXPECT_TRUE(EnsurePrivateDirectory(Path("work")));
    EXPECT_EQ(Mode(Path("work")) & 07777, 0700u);
    EXPECT_TRUE(EnsurePrivateDirectory(Path("work")));  // existing is fine
    EXPECT_FALSE(EnsurePrivateDirectory(Path("missing/work")));
    EXPECT_FALSE(EnsurePrivateDirectory(""));
}

TEST_F(PrivateFilesTest, RefusesLinksFilesAndSharedFolders) {
    ASSERT_TRUE(QDir().mkdir(Path("elsewhere")));
    ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("link")));
    EXPECT_FALSE(EnsurePrivateDirectory(Path("link")));

    Write(Path("file"), "x");
    EXPECT_FALSE(EnsurePrivateDirectory(Path("file")));

    ASSERT_TRUE(QDir().mkdir(Path("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shared")).constData(), 0777), 0);
    EXPECT_FALSE(EnsurePrivateDirectory(Path("shared")));
}

TEST_F(PrivateFilesTest, MakesEveryMissingLevelPrivate) {
    EXPECT_TRUE(MakePrivatePath(Path("a/b/c")));
    EXPECT_EQ(Mode(Path("a")) & 07777, 0700u);
    EXPECT_EQ(Mode(Path("a/b/c")) & 07777, 0700u);
    Write(Path("plain"), "x");
    EXPECT_FALSE(MakePrivatePath(Path("plain/below")));
}

TEST_F(PrivateFilesTest, TrustsOwnFoldersAndStickyOnes) {
    EXPECT_TRUE(IsTrustedDirectory(scratch.path()));
    EXPECT_TRUE(IsTrustedDirectory("/tmp"));  // world-writable but sticky
    ASSERT_TRUE(QDir().mkdir(Path("open")));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("open")).constData(), 0777), 0);
    EXPECT_FALSE(IsTrustedDirectory(Path("open")));
    EXPECT_FALSE(IsTrustedDirectory(Path("nothing-here")));
    EXPECT_FALSE(IsTrustedDirectory(""));
}

TEST_F(PrivateFilesTest, ReplacesFilesAndPlantedLinksWithoutFollowing) {
    EXPECT_TRUE(ReplaceFileContents(Path("new.bin"), "first"));
    EXPECT_EQ(Contents(Path("new.bin")), "first");
    EXPECT_EQ(Mode(Path("new.bin")) & 07777, 0644u);  // the desktop's other programs read it
    EXPECT_TRUE(ReplaceFileContents(Path("new.bin"), "second, longer"));
    EXPECT_EQ(Contents(Path("new.bin")), "second, longer");
    EXPECT_TRUE(ReplaceFileContents(Path("empty.bin"), ""));
    EXPECT_EQ(Contents(Path("empty.bin")), "");

    Write(Path("victim"), "keep me");
    ASSERT_TRUE(QFile::link(Path("victim"), Path("planted")));
    EXPECT_TRUE(ReplaceFileContents(Path("planted"), "written"));
    EXPECT_EQ(Contents(Path("victim")), "keep me");
    EXPECT_TRUE(S_ISREG(Mode(Path("planted"))));
    EXPECT_EQ(Contents(Path("planted")), "written");
}

TEST_F(PrivateFilesTest, FailsOnFoldersAndLeavesNoTemporaryFiles) {
    ASSERT_TRUE(QDir().mkdir(Path("taken")));
    EXPECT_FALSE(ReplaceFileContents(Path("taken"), "x"));
    EXPECT_FALSE(ReplaceFileContents(Path("no-folder/file"), "x"));
    EXPECT_FALSE(ReplaceFileContents("", "x"));
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"taken"});
}

}  // namespace
