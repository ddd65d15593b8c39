// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>

#include "app/FarsweepApp.h"
#include "platform/Language.h"

namespace {

TEST(StartupFailureMessage, ByLanguageOfTheSystem) {
    struct Case {
        uint16_t languageId;
        const char16_t* message;
    };
    const Case cases[] = {
        {0x0804, u"创建配置文件失败!"},
        {0x0C04, u"创建配置文件失败!"},
        {0x0404, u"創建配置文件失敗!"},
        {0x0411, u"設定ファイルの作成に失敗しました!"},
        {0x0407, u"Fehler beim Erstellen der Konfigurationsdatei!"},
        {0x0C07, u"Fehler beim Erstellen der Konfigurationsdatei!"},
        // French has a language index of its own, but no message of its own.
        {0x040C, u"Failed to create the configuration file!"},
        {0x0409, u"Failed to create the configuration file!"},
        {0x0412, u"Failed to create the configuration file!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartupFailureMessage(LanguageIndexFromId(c.languageId)),
                  QString::fromUtf16(c.message))
            << std::hex << c.languageId;
    }
}

}  // namespace
