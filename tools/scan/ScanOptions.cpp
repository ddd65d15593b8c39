// SPDX-License-Identifier: MIT
#include "tools/scan/ScanOptions.h"

#include <QCommandLineParser>

#include <cmath>

#include "lumisca/Version.h"

namespace {

const char* const kDescription =
    "Searches the local network for storage devices of the accepted vendors, the same three\n"
    "ways the Lumisca program does (UDP broadcast query from port 67, SSDP on the private\n"
    "multicast group from port 1900, SSDP from every local IPv4 address on ports 1530, 1550,\n"
    "...), sends one search and prints what answered, in the order first heard.\n"
    "\n"
    "Output: a table with the columns Host Name, IP Address, Device Type, Vendor and Id;\n"
    "control characters in device texts are shown as '?'.\n"
    "\n"
    "Exit status: 0 after a completed search, whether devices were found or not;\n"
    "2 on bad arguments.\n"
    "\n"
    "Environment: LUMISCA_LOG=PATH writes the diagnostic log of the search to PATH (its echo\n"
    "goes to standard error, so that standard output holds only the result).\n"
    "\n"
    "Port 67 needs privileges (e.g. cap_net_bind_service) and 1900 may be taken; a search whose\n"
    "socket cannot be bound is logged and the others go on.";

// A finite number of seconds within the limits, or an error message.
QString ReadTimeout(const QString& text, double& seconds) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return QStringLiteral("invalid timeout '%1': not a number of seconds").arg(text);
    }
    if (value < 0) {
        return QStringLiteral("invalid timeout '%1': must not be negative").arg(text);
    }
    if (value > kMaxTimeoutSeconds) {
        return QStringLiteral("invalid timeout '%1': at most %2 seconds")
            .arg(text)
            .arg(kMaxTimeoutSeconds);
    }
    seconds = value;
    return {};
}

}  // namespace

ScanOptionsResult ParseScanArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption helpOption(QStringList{"h", "help"}, "Show this help and exit.");
    const QCommandLineOption versionOption("version", "Show the version and exit.");
    const QCommandLineOption timeoutOption(
        "timeout", "Wait SECONDS for answers after the search (default 4, at most 3600).",
        "SECONDS", "4");
    const QCommandLineOption jsonOption(
        "json",
        "Print a JSON array of objects with the keys id, ip, host, product, extra, "
        "os_version, vendor (UTF-8 texts) and type (1 reply, 2 alive announcement).");
    const QCommandLineOption watchOption(
        "watch",
        "After the search, print one line per change of the device list (added, updated, "
        "removed) as it happens, until interrupted (Ctrl+C, SIGTERM); then print the final "
        "table. --timeout does not apply.");
    parser.addOptions({helpOption, versionOption, timeoutOption, jsonOption, watchOption});

    ScanOptionsResult result;
    const bool parsed = parser.parse(arguments);
    result.helpText = parser.helpText();
    if (!parsed) {
        result.error = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error =
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return result;
    }
    ScanOptions& options = result.options;
    options.help = parser.isSet(helpOption);
    options.version = parser.isSet(versionOption);
    options.json = parser.isSet(jsonOption);
    options.watch = parser.isSet(watchOption);
    if (options.json && options.watch) {
        result.error = QStringLiteral("--json and --watch cannot be combined");
        return result;
    }
    result.error = ReadTimeout(parser.value(timeoutOption), options.timeoutSeconds);
    return result;
}

QString VersionText() {
    return QStringLiteral("lumisca-scan %1\n").arg(QString::fromLatin1(kLumiscaVersion));
}
