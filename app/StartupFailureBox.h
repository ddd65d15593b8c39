// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

#include "app/WorkingFolder.h"

class QMessageBox;

// The message box of a start that could not prepare the working folder: the warning icon, the
// start-up failure message of the language index, and in one more line what failed and where
// (in the installed translation's language). As wide as the main window at least, so that
// the window manager has room for its title.
class CStartupFailureBox {
    Q_DECLARE_TR_FUNCTIONS(CStartupFailureBox)

public:
    static std::unique_ptr<QMessageBox> Make(const QString& message,
                                             const WorkingFolderFailure& failure);
    // The line under the message.
    static QString Reason(const WorkingFolderFailure& failure);
};

// The box's least width: the main window's own.
inline constexpr int kStartupFailureBoxMinWidth = 328;
