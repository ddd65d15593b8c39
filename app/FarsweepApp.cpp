// SPDX-License-Identifier: MIT
#include "app/FarsweepApp.h"

#include <QMessageBox>

#include <cstdio>
#include <utility>

#include "app/FarsweepDlg.h"
#include "app/InstanceName.h"
#include "app/QtTranslation.h"
#include "app/StartupFailureBox.h"
#include "app/WorkingFolder.h"
#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "lumisca/Version.h"
#include "platform/Language.h"
#include "skin/frame/LayoutFonts.h"

CFarsweepApp::CFarsweepApp(int& argc, char** argv, CStartupNotice notice)
    : QApplication(argc, argv),
      m_instance(QString::fromLatin1(kInstanceName)),
      m_startupNotice(std::move(notice)) {
    setApplicationName(QString::fromLatin1(kInstanceName));
    setQuitOnLastWindowClosed(false);
    setDesktopFileName(QString::fromLatin1(kLumiscaAppId));
}

namespace {

// Why a search is off, also without the log.
void PrintSearchProblem(const std::string& line) {
    std::fprintf(stderr, "lumisca: %s\n", line.c_str());
}

}  // namespace

QString StartupFailureMessage(int languageIndex) {
    switch (languageIndex) {
        case kLanguageChineseSimplified:
            return QStringLiteral("创建配置文件失败!");
        case kLanguageChineseTraditional:
            return QStringLiteral("創建配置文件失敗!");
        case kLanguageJapanese:
            return QStringLiteral("設定ファイルの作成に失敗しました!");
        case kLanguageGerman:
            return QStringLiteral("Fehler beim Erstellen der Konfigurationsdatei!");
        default:
            return QStringLiteral("Failed to create the configuration file!");
    }
}

bool CFarsweepApp::InitInstance() {
    switch (m_instance.Acquire()) {
        case CSingleInstance::Claim::Owner:
            break;
        case CSingleInstance::Claim::OtherRunning:
            // This start shows nothing: its launcher's feedback ends here, and its token goes to
            // the running copy, which comes to the front with it.
            CompleteStartupNotice(m_startupNotice);
            m_instance.AskOwnerToActivate(m_startupNotice.activationToken);
            return false;
        case CSingleInstance::Claim::Failed:
            std::fprintf(stderr, "lumisca: no private runtime folder for the instance lock\n");
            return false;
    }
    InstallLayoutFonts();
    InstallQtTranslation(GetUiLanguageIndex());
    InstallProgramTranslation(GetUiLanguageIndex());
    WorkingFolderFailure failure;
    if (!PrepareWorkingFolder(&failure)) {
        const QString message = StartupFailureMessage(GetUiLanguageIndex());
        std::fprintf(stderr, "lumisca: %s %s\n", message.toLocal8Bit().constData(),
                     CStartupFailureBox::Reason(failure).toLocal8Bit().constData());
        CStartupFailureBox::Make(message, failure)->exec();
        return false;
    }
    // The first use of the registry makes it, on this thread, before any worker exists.
    CDeviceRegistry::GetInstance();
    ReportSearchProblems(PrintSearchProblem);
    StartDiscovery();

    CFarsweepDlg dialog;
    connect(&m_instance, &CSingleInstance::ActivateRequested, &dialog,
            &CFarsweepDlg::OnActivateInstance);
    dialog.exec();
    return false;
}

int CFarsweepApp::ExitInstance() {
    // Also after a refused or failed start: there are then no workers to stop.
    StopDiscovery();
    m_instance.Release();
    return 0;
}
