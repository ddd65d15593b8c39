// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/DeviceRowExtras.h"
#include "app/QtTranslation.h"
#include "app/StartupFailureBox.h"
#include "platform/Language.h"
#include "tests/support/TestApplication.h"

namespace {

// The start-up failure box's button, and Qt's name of the close action, per language index.
struct Case {
    int languageIndex;
    bool installed;
    const char16_t* ok;
    const char16_t* close;
};
constexpr Case kCases[] = {
    {kLanguageChineseSimplified, true, u"确定", u"关闭"},
    {kLanguageChineseTraditional, true, u"確定", u"關閉"},
    {kLanguageJapanese, true, u"OK", u"閉じる"},
    {kLanguageGerman, true, u"OK", u"Schließen"},
    {kLanguageEnglish, false, u"OK", u"Close"},
    {kLanguageFrench, false, u"OK", u"Close"},
};

TEST(QtTranslationTest, FailureBoxButtonSpeaksTheLanguageOfItsMessage) {
    CTestApplication<QApplication> app;
    for (const Case& test : kCases) {
        EXPECT_EQ(InstallQtTranslation(test.languageIndex), test.installed) << test.languageIndex;
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Lumisca"), QStringLiteral("-"),
                        QMessageBox::Ok);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf16(test.ok))
            << test.languageIndex;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"),
                  QString::fromUtf16(test.close))
            << test.languageIndex;
        // The next case starts from Qt's English.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
}

void RemoveTranslations() {
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The program's own texts in the layout's language: the row menu, the row tooltip's labels,
// and the line under the start-up failure message.
TEST(QtTranslationTest, TheRowMenuTooltipAndFailureReasonSpeakTheLayoutsLanguage) {
    CTestApplication<QApplication> app;
    struct ProgramCase {
        int languageIndex;
        bool installed;
        QStringList menu;
        const char16_t* vendor;
        const char16_t* reason;
    };
    const ProgramCase cases[] = {
        {kLanguageChineseSimplified,
         true,
         {"登录", "我的存储", "", "复制地址", "复制主机名称"},
         u"厂商",
         u"无法写入文件 x。"},
        {kLanguageChineseTraditional,
         true,
         {"登入", "我的儲存", "", "複製位址", "複製主機名稱"},
         u"廠商",
         u"無法寫入檔案 x。"},
        {kLanguageJapanese,
         true,
         {"ログイン", "ストレージ", "", "アドレスをコピー", "ホスト名をコピー"},
         u"ベンダー",
         u"ファイル x に書き込めませんでした。"},
        {kLanguageEnglish,
         false,
         {"Log In", "My Storage", "", "Copy Address", "Copy Host Name"},
         u"Vendor",
         u"The file x could not be written."},
        // The German layout is the English one.
        {kLanguageGerman,
         false,
         {"Log In", "My Storage", "", "Copy Address", "Copy Host Name"},
         u"Vendor",
         u"The file x could not be written."},
    };
    DeviceRecord record;
    InitDeviceRecord(record);
    for (const ProgramCase& test : cases) {
        EXPECT_EQ(InstallProgramTranslation(test.languageIndex), test.installed)
            << test.languageIndex;
        QWidget parent;
        QStringList texts;
        for (QAction* action :
             CDeviceRowExtras::BuildMenu(&parent, "h", "198.18.1.10")->actions()) {
            texts << action->text();
        }
        EXPECT_EQ(texts, test.menu) << test.languageIndex;
        EXPECT_TRUE(CDeviceRowExtras::TooltipText(record, std::nullopt)
                        .contains(QString::fromUtf16(test.vendor) + ": "))
            << test.languageIndex;
        EXPECT_EQ(CStartupFailureBox::Reason(
                      {WorkingFolderFailure::Cause::kFileNotWritten, QStringLiteral("x")}),
                  QString::fromUtf16(test.reason))
            << test.languageIndex;
        RemoveTranslations();
    }
}

}  // namespace
