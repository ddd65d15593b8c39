// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app/WorkingFolder.h"
#include "platform/Language.h"

namespace {

struct ShippedFile {
    const char* relativePath;  // below the base folder
    const char* source;        // below resources/
};

const ShippedFile kPictures[] = {
    {"KavemSearchTools/Picture/SearchDevice_BlackGround.bmp",
     "pictures/SearchDevice_BlackGround.bmp"},
    {"KavemSearchTools/Picture/SearchDevice_BlackGround.png",
     "pictures/SearchDevice_BlackGround.png"},
    {"KavemSearchTools/Picture/Brush.png", "pictures/Brush.png"},
    {"KavemSearchTools/Picture/logo.png", "pictures/logo.png"},
    {"KavemSearchTools/Picture/headerbackground.png", "pictures/headerbackground.png"},
    {"KavemSearchTools/Picture/headerclip.png", "pictures/headerclip.png"},
    {"KavemSearchTools/Picture/close.png", "pictures/close.png"},
    {"KavemSearchTools/Picture/ButtonMax.png", "pictures/ButtonMax.png"},
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Source(const char* name) {
    return Contents(QStringLiteral(LUMISCA_RESOURCES_DIR "/") + name);
}

mode_t Mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        qputenv("LUMISCA_BASE_DIR", QFile::encodeName(base.path()));
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            qunsetenv(name);
        }
    }
    void TearDown() override {
        qunsetenv("LUMISCA_BASE_DIR");
        qunsetenv("LANG");
    }

    QString Path(const char* relative) const { return base.filePath(relative); }
    QString LayoutPath() const { return Path("KavemSearchTools/WndLayoutInfo.xml"); }

    void MakeFolders() const { ASSERT_TRUE(QDir().mkpath(Path("KavemSearchTools/Picture"))); }

    QTemporaryDir base;
};

struct LanguageCase {
    const char* locale;
    const char* layout;
};

TEST_F(WorkingFolderTest, WritesTheVariantOfTheLanguageAndEveryPicture) {
    const LanguageCase cases[] = {
        {"en_US.UTF-8", "layouts/WndLayoutInfo_en.xml"},
        {"zh_CN.UTF-8", "layouts/WndLayoutInfo_zh_CN.xml"},
        {"zh_HK.UTF-8", "layouts/WndLayoutInfo_zh_CN.xml"},
        {"zh_TW.UTF-8", "layouts/WndLayoutInfo_zh_TW.xml"},
        {"ja_JP.UTF-8", "layouts/WndLayoutInfo_ja.xml"},
        {"de_DE.UTF-8", "layouts/WndLayoutInfo_en.xml"},
        {"es_CO.UTF-8", "layouts/WndLayoutInfo_en.xml"},
        {"es_PE.UTF-8", "layouts/WndLayoutInfo_en.xml"},
    };
    for (const LanguageCase& c : cases) {
        qputenv("LANG", c.locale);
        ASSERT_TRUE(PrepareWorkingFolder()) << c.locale;
        const QByteArray expected = Source(c.layout);
        ASSERT_FALSE(expected.isEmpty()) << c.layout;
        EXPECT_EQ(Contents(LayoutPath()), expected) << c.locale;
    }
    for (const ShippedFile& picture : kPictures) {
        const QByteArray expected = Source(picture.source);
        ASSERT_FALSE(expected.isEmpty()) << picture.source;
        EXPECT_EQ(Contents(Path(picture.relativePath)), expected) << picture.relativePath;
    }
    EXPECT_EQ(Mode(Path("KavemSearchTools")) & 07777, 0700u);
    EXPECT_EQ(Mode(Path("KavemSearchTools/Picture")) & 07777, 0700u);
    // Nine files and nothing left over from writing them.
    EXPECT_EQ(QDir(Path("KavemSearchTools/Picture")).entryList(QDir::Files).size(), 8);
    EXPECT_EQ(QDir(Path("KavemSearchTools")).entryList(QDir::Files),
              QStringList{"WndLayoutInfo.xml"});
}

TEST_F(WorkingFolderTest, LayoutResourceFollowsTheLanguageIndex) {
    EXPECT_EQ(LayoutResourceId(kLanguageChineseSimplified), 149);
    EXPECT_EQ(LayoutResourceId(kLanguageChineseTraditional), 151);
    EXPECT_EQ(LayoutResourceId(kLanguageJapanese), 159);
    for (const int index : {1, 5, 6, 7, 8, 9, 10, 11, 12}) {
        EXPECT_EQ(LayoutResourceId(index), 150) << index;
    }
}

TEST_F(WorkingFolderTest, ExistingFolderIsKeptAndAnEditedLayoutReplaced) {
    MakeFolders();
    QFile extra(Path("KavemSearchTools/notes.txt"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    QFile edited(LayoutPath());
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("<WindowInformation/>");
    edited.close();

    ASSERT_TRUE(PrepareWorkingFolder());
    EXPECT_EQ(Contents(LayoutPath()), Source("layouts/WndLayoutInfo_en.xml"));
    EXPECT_TRUE(QFile::exists(Path("KavemSearchTools/notes.txt")));
}

// What failed, and where: the box of a failed start names it.
TEST_F(WorkingFolderTest, AFailureSaysWhatFailedAndWhere) {
    using Cause = WorkingFolderFailure::Cause;
    WorkingFolderFailure failure;
    qputenv("LUMISCA_BASE_DIR", QFile::encodeName(Path("does-not-exist")));
    EXPECT_FALSE(PrepareWorkingFolder(&failure));
    EXPECT_EQ(failure.cause, Cause::kBaseNotTrusted);
    EXPECT_EQ(failure.path, Path("does-not-exist"));

    qputenv("LUMISCA_BASE_DIR", QFile::encodeName(base.path()));
    ASSERT_TRUE(QDir().mkpath(Path("KavemSearchTools")));
    QFile blocker(Path("KavemSearchTools/Picture"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(PrepareWorkingFolder(&failure));
    EXPECT_EQ(failure.cause, Cause::kFolderNotMade);
    EXPECT_EQ(failure.path, Path("KavemSearchTools/Picture"));

    ASSERT_TRUE(QFile::remove(Path("KavemSearchTools/Picture")));
    MakeFolders();
    ASSERT_TRUE(QDir().mkdir(Path("KavemSearchTools/Picture/headerbackground.png")));
    EXPECT_FALSE(PrepareWorkingFolder(&failure));
    EXPECT_EQ(failure.cause, Cause::kFileNotWritten);
    EXPECT_EQ(failure.path, Path("KavemSearchTools/Picture/headerbackground.png"));
}

TEST_F(WorkingFolderTest, PictureFolderThatIsAFileFails) {
    ASSERT_TRUE(QDir().mkpath(Path("KavemSearchTools")));
    QFile blocker(Path("KavemSearchTools/Picture"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(PrepareWorkingFolder());
    EXPECT_FALSE(QFile::exists(LayoutPath()));
}

TEST_F(WorkingFolderTest, MissingBaseFolderFails) {
    qputenv("LUMISCA_BASE_DIR", QFile::encodeName(Path("does-not-exist")));
    EXPECT_FALSE(PrepareWorkingFolder());
    EXPECT_FALSE(QFile::exists(Path("does-not-exist")));
}

TEST_F(WorkingFolderTest, RefusesAPlantedFolderLink) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), Path("KavemSearchTools")));
    EXPECT_FALSE(PrepareWorkingFolder());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(WorkingFolderTest, RefusesFoldersOthersCanWrite) {
    MakeFolders();
    ASSERT_EQ(::chmod(QFile::encodeName(Path("KavemSearchTools/Picture")).constData(), 0777), 0);
    EXPECT_FALSE(PrepareWorkingFolder());
}

TEST_F(WorkingFolderTest, ReplacesAPlantedFileLinkWithoutWritingThroughIt) {
    MakeFolders();
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    ASSERT_TRUE(QFile::link(victim, Path("KavemSearchTools/Picture/logo.png")));
    ASSERT_TRUE(QFile::link(victim, LayoutPath()));

    ASSERT_TRUE(PrepareWorkingFolder());
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_TRUE(S_ISREG(Mode(Path("KavemSearchTools/Picture/logo.png"))));
    EXPECT_TRUE(S_ISREG(Mode(LayoutPath())));
    EXPECT_EQ(Contents(Path("KavemSearchTools/Picture/logo.png")), Source("pictures/logo.png"));
}

TEST_F(WorkingFolderTest, StopsAtTheFirstPictureThatFails) {
    MakeFolders();
    ASSERT_TRUE(QDir().mkdir(Path("KavemSearchTools/Picture/headerbackground.png")));
    EXPECT_FALSE(PrepareWorkingFolder());
    EXPECT_TRUE(QFile::exists(LayoutPath()));
    EXPECT_TRUE(QFile::exists(Path("KavemSearchTools/Picture/logo.png")));
    EXPECT_FALSE(QFile::exists(Path("KavemSearchTools/Picture/headerclip.png")));
    EXPECT_FALSE(QFile::exists(Path("KavemSearchTools/Picture/ButtonMax.png")));
}

TEST_F(WorkingFolderTest, ExtractionNeedsAPathAndAnExistingResource) {
    const QString target = Path("out.bin");
    EXPECT_FALSE(ExtractResourceToFile(150, "XML", ""));
    EXPECT_FALSE(ExtractResourceToFile(160, "XML", target));  // a variant that is not carried
    EXPECT_FALSE(ExtractResourceToFile(150, "PNG", target));
    EXPECT_FALSE(ExtractResourceToFile(150, "../XML", target));
    EXPECT_FALSE(ExtractResourceToFile(150, "", target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(ExtractResourceToFile(158, "BMP", target));
    EXPECT_EQ(Contents(target), Source("pictures/SearchDevice_BlackGround.bmp"));
}

}  // namespace
