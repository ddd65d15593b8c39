// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>

#include "platform/Language.h"
#include "tests/support/LinuxByNature.h"

namespace {

struct LocaleCase {
    const char* locale;
    uint16_t languageId;
    int index;
};

// Every language id with its own index, each reached from a locale name, and a few that are not.
const LocaleCase kLocales[] = {
    {"zh_CN.UTF-8", 0x0804, 2}, {"zh_HK", 0x0C04, 2},        {"zh_SG.GB2312", 0x1004, 2},
    {"zh_MO", 0x1404, 2},       {"zh_TW.UTF-8", 0x0404, 3},  {"ja_JP.eucJP", 0x0411, 4},
    {"de_DE.UTF-8", 0x0407, 5}, {"de_CH", 0x0807, 5},        {"de_AT@euro", 0x0C07, 5},
    {"de_LU", 0x1007, 5},       {"de_LI.UTF-8", 0x1407, 5},  {"fr_FR", 0x040C, 6},
    {"fr_BE", 0x080C, 6},       {"fr_CA", 0x0C0C, 6},        {"fr_CH", 0x100C, 6},
    {"fr_LU", 0x140C, 6},       {"fr_MC", 0x180C, 1},        {"ru_RU.KOI8-R", 0x0419, 7},
    {"ru_MD", 0x0819, 1},       {"ko_KR.UTF-8", 0x0412, 8},  {"ko_KR.JOHAB", 0x0812, 8},
    {"pt_BR", 0x0416, 9},       {"pt_PT", 0x0816, 9},        {"es_ES@traditional", 0x040A, 10},
    {"es_MX", 0x080A, 10},      {"es_ES.UTF-8", 0x0C0A, 10}, {"es_GT", 0x100A, 10},
    {"es_CR", 0x140A, 10},      {"es_PA", 0x180A, 10},       {"es_DO", 0x1C0A, 10},
    {"es_VE", 0x200A, 10},      {"es_CO", 0x240A, 10},       {"es_PE", 0x280A, 1},
    {"es_AR", 0x2C0A, 10},      {"es_EC", 0x300A, 10},       {"es_CL", 0x340A, 10},
    {"es_UY", 0x380A, 10},      {"es_PY", 0x3C0A, 10},       {"es_BO", 0x400A, 10},
    {"es_SV", 0x440A, 10},      {"es_HN", 0x480A, 10},       {"es_NI", 0x4C0A, 10},
    {"es_PR", 0x500A, 10},      {"es_US", 0x540A, 1},        {"it_IT", 0x0410, 11},
    {"it_CH", 0x0810, 11},      {"nl_NL.UTF-8", 0x0413, 12}, {"nl_BE", 0x0813, 12},
    {"en_US.UTF-8", 0x0409, 1}, {"en_GB", 0x0809, 1},        {"pl_PL", 0x0415, 1},
};

TEST(Language, EveryLocaleReachesItsIdAndIndex) {
    for (const LocaleCase& c : kLocales) {
        EXPECT_EQ(LanguageIdFromLocaleName(c.locale), c.languageId) << c.locale;
        EXPECT_EQ(LanguageIndexFromId(c.languageId), c.index) << c.locale;
    }
}

TEST(Language, NamesWithoutTerritoryOrUnknownFallBack) {
    const LocaleCase cases[] = {
        {"de", 0x0407, 5},    {"zh", 0x0804, 2},    {"es", 0x040A, 10},   {"de_BE", 0x0407, 5},
        {"fr_SN", 0x040C, 6}, {"C", 0x0409, 1},     {"POSIX", 0x0409, 1}, {"C.UTF-8", 0x0409, 1},
        {"", 0x0409, 1},      {"xx_YY", 0x0409, 1}, {"DE_at", 0x0C07, 5}, {"zh-HK", 0x0C04, 2},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(LanguageIdFromLocaleName(c.locale), c.languageId) << c.locale;
        EXPECT_EQ(LanguageIndexFromId(LanguageIdFromLocaleName(c.locale)), c.index) << c.locale;
    }
}

TEST(Language, IdsOutsideTheTableAreEnglish) {
    for (const uint16_t id : {0x0000, 0x0409, 0x0809, 0x280A, 0x180C, 0x0415, 0x0007, 0xFFFF}) {
        EXPECT_EQ(LanguageIndexFromId(id), kLanguageEnglish) << std::hex << id;
    }
}

class UiLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { Unset(); }
    void TearDown() override { Unset(); }
    static void Unset() {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            qunsetenv(name);
        }
    }
};

TEST_F(UiLanguageTest, TakesTheFirstSetVariableInPosixOrder) {
    SKIP_LINUX_BY_NATURE("the language from LC_ALL, LC_MESSAGES and LANG");
    qputenv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(GetUiLanguageIndex(), kLanguageJapanese);
    qputenv("LC_MESSAGES", "zh_TW.UTF-8");
    EXPECT_EQ(GetUiLanguageIndex(), kLanguageChineseTraditional);
    qputenv("LC_ALL", "de_AT.UTF-8");
    EXPECT_EQ(GetSystemDefaultLangId(), 0x0C07);
    EXPECT_EQ(GetUiLanguageIndex(), kLanguageGerman);
    qputenv("LC_ALL", "");  // empty counts as unset
    EXPECT_EQ(GetUiLanguageIndex(), kLanguageChineseTraditional);
}

TEST_F(UiLanguageTest, NothingSetIsEnglish) {
    SKIP_LINUX_BY_NATURE("the language from LC_ALL, LC_MESSAGES and LANG");
    EXPECT_EQ(GetSystemDefaultLangId(), 0x0409);
    EXPECT_EQ(GetUiLanguageIndex(), kLanguageEnglish);
}

}  // namespace
