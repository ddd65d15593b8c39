// SPDX-License-Identifier: MIT
// lumisca-scan started as an unprivileged user (uid and gid 65534, no capabilities) on a test
// LAN: port 67 cannot be bound, which the log reports, and the SSDP searches still find every
// device. Run by testlan with --device-addrs 2.
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

#include "tests/net/TestLan.h"

namespace {

constexpr char kNobody[] = "65534";

TEST(UnprivilegedScanLan, SsdpFindsEveryDeviceWithoutTheBroadcastPort) {
    const std::string why = testlan::WhyNotInTestLan();
    ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
    const QString scanner = qEnvironmentVariable("LUMISCA_SCAN");
    ASSERT_FALSE(scanner.isEmpty()) << "LUMISCA_SCAN is not set";
    QSet<QString> devices;
    std::vector<std::string> args = {"--duration", "60"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string address = testlan::DeviceAddress(1, i);
        ASSERT_FALSE(address.empty()) << "run with testlan run --device-addrs 2";
        devices.insert(QString::fromStdString(address));
        args.insert(args.end(), {"--device", "address=" + address + " id=np-" + std::to_string(i) +
                                                 " vendor=KAVEM"});
    }
    testlan::Simulator simulator(1, args);
    ASSERT_TRUE(simulator.WaitReady());

    // A folder the unprivileged user may write its log into.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString logPath = folder.filePath("scan.log");
    // The build tree may lie in a folder the user cannot enter (root's home, say).
    const QString copy = folder.filePath("lumisca-scan");
    ASSERT_TRUE(QFile::copy(scanner, copy));
    ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0755), 0);

    QProcess scan;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUMISCA_LOG", logPath);
    environment.insert("HOME", folder.path());
    scan.setProcessEnvironment(environment);
    scan.start("setpriv",
               {"--reuid", kNobody, "--regid", kNobody, "--clear-groups", "--inh-caps=-all",
                "--bounding-set=-all", "--", copy, "--json", "--timeout", "3"});
    ASSERT_TRUE(scan.waitForFinished(20000));
    ASSERT_EQ(scan.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();

    const QJsonDocument result = QJsonDocument::fromJson(scan.readAllStandardOutput());
    ASSERT_TRUE(result.isArray());
    QSet<QString> found;
    for (const QJsonValue& device : result.array()) {
        found.insert(device.toObject().value("ip").toString());
        // The record comes from an SSDP reply: it carries the SERVER version.
        EXPECT_FALSE(device.toObject().value("os_version").toString().isEmpty());
    }
    EXPECT_EQ(found, devices);

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(
        lines.contains("SendThread 67 : Create Search Device Work Thread Error : "
                       "Permission denied"));
    EXPECT_FALSE(lines.contains("Handle 67 : Search 67 Thread Find Device ID"));
}

}  // namespace
