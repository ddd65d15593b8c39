// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/unit/app/WorkingFolderTestSupport.h"

namespace {

TEST_F(WorkingFolderTest, WritesTheLayoutAndEveryPictureAsShipped) {
    ASSERT_TRUE(PrepareWorkingFolder());
    EXPECT_EQ(Contents(LayoutPath()), Source("layouts/WndLayoutInfo_en.xml"));
    for (const ShippedFile& picture : kPictures) {
        const QByteArray expected = Source(picture.source);
        ASSERT_FALSE(expected.isEmpty()) << picture.source;
        EXPECT_EQ(Contents(Path(picture.relativePath)), expected) << picture.relativePath;
    }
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
