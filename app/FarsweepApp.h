// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include "platform/SingleInstance.h"
#include "platform/StartupNotice.h"

// The application object: decides whether this copy may run, prepares the working folder,
// starts discovery and runs the main dialog; its end stops discovery and lets go of the
// single-instance lock.
class CFarsweepApp : public QApplication {
    Q_OBJECT

public:
    // `notice`: what the launcher gave this start (read before the application object exists).
    CFarsweepApp(int& argc, char** argv, CStartupNotice notice = {});

    // Returns false in every case: the program has nothing to run once the dialog has closed.
    bool InitInstance();
    // The process exit code.
    int ExitInstance();

private:
    CSingleInstance m_instance;
    CStartupNotice m_startupNotice;
};

// The start-up failure message for a language index.
QString StartupFailureMessage(int languageIndex);
