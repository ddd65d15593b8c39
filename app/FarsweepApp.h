// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include "platform/SingleInstance.h"

// The application object: decides whether this copy may run, prepares the working folder,
// starts discovery and runs the main dialog; its end stops discovery and lets go of the
// single-instance lock.
class CFarsweepApp : public QApplication {
    Q_OBJECT

public:
    CFarsweepApp(int& argc, char** argv);

    // Returns false in every case: the program has nothing to run once the dialog has closed.
    bool InitInstance();
    // The process exit code.
    int ExitInstance();

private:
    CSingleInstance m_instance;
};

// The start-up failure message for a language index.
QString StartupFailureMessage(int languageIndex);
