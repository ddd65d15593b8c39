// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "tests/unit/app/WorkingFolderTestSupport.h"

namespace {

// Linux by nature: the folders' modes, planted links, and the language from the environment.

mode_t Mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

struct LanguageCase {
    const char* locale;
    const char* layout;
};

TEST_F(WorkingFolderTest, WritesTheVariantOfTheLanguageInPrivateFolders) {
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
    EXPECT_EQ(Mode(Path("KavemSearchTools")) & 07777, 0700u);
    EXPECT_EQ(Mode(Path("KavemSearchTools/Picture")) & 07777, 0700u);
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

}  // namespace
