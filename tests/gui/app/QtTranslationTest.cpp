// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/QtTranslation.h"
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

}  // namespace
