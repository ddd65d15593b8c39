// SPDX-License-Identifier: MIT
// The box of a start that could not prepare its working folder: it warns, says which folder or
// file failed and why, and leaves the window manager room for its title in every language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

#include "app/FarsweepApp.h"
#include "app/QtTranslation.h"
#include "app/StartupFailureBox.h"
#include "platform/Language.h"
#include "tests/support/TestApplication.h"

namespace {

TEST(StartupFailureBoxTest, WarnsNamesWhereAndIsWideEnoughForItsTitle) {
    CTestApplication<QApplication> app;
    const WorkingFolderFailure failure{WorkingFolderFailure::Cause::kFolderNotMade,
                                       QStringLiteral("/home/u/.local/share/KavemSearchTools")};
    for (const int language : {kLanguageChineseSimplified, kLanguageChineseTraditional,
                               kLanguageJapanese, kLanguageEnglish}) {
        InstallProgramTranslation(language);
        const std::unique_ptr<QMessageBox> box =
            CStartupFailureBox::Make(StartupFailureMessage(language), failure);
        EXPECT_EQ(box->icon(), QMessageBox::Warning) << language;
        EXPECT_EQ(box->windowTitle(), "Lumisca");
        EXPECT_EQ(box->text(), StartupFailureMessage(language));
        // In the system's own form: backslashes on Windows.
        EXPECT_TRUE(box->informativeText().contains(QDir::toNativeSeparators(failure.path)))
            << language;
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_GE(box->width(), kStartupFailureBoxMinWidth) << language;
        box->close();
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
}

}  // namespace
