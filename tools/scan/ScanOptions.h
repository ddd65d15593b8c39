// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks lumisca-scan to do.
struct ScanOptions {
    double timeoutSeconds = 4.0;
    bool json = false;
    bool watch = false;
    bool help = false;
    bool version = false;
};

struct ScanOptionsResult {
    ScanOptions options;
    // Empty when the arguments are good; otherwise the message for the user.
    QString error;
    // The full --help text, filled on every call.
    QString helpText;
};

inline constexpr double kMaxTimeoutSeconds = 3600.0;

// arguments includes the program name first, as QCoreApplication::arguments() gives it.
ScanOptionsResult ParseScanArguments(const QStringList& arguments);

// What --version prints: the program's name and the project's version, one line.
QString VersionText();
