// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <unistd.h>

#include <ostream>

#include "tests/e2e/E2eDesktop.h"
#include "tests/e2e/E2eSession.h"
#include "tests/support/TestApplication.h"

// Failures show the texts, not their UTF-16 units.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QStringList kDevices{
    "address=198.18.1.10 id=a11y-1 host=office-nas vendor=KAVEM product=KN-220",
};
// How long the probe listens for renamed objects: the countdown renames its text every second.
constexpr int kListenSeconds = 4;

// The program in Chinese (simplified) on a session bus of its own, with Qt's accessibility bridge
// on, and the AT-SPI probe beside it on the same bus: what a screen reader would be told.
class AccessibilityE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "the e2e tests need root for their test LAN";
        ASSERT_TRUE(m_desktop.Start());
        ASSERT_TRUE(m_session.Up(kDevices));
    }

    // Runs the program and the probe; the probe's JSON.
    QJsonObject Probe() {
        // The program's user cannot read the source tree everywhere: the probe runs from a copy.
        const QString probe = m_session.Root() + "/atspi_probe.py";
        const QString output = m_session.Root() + "/home/atspi.json";
        if (!QFile::copy(QStringLiteral(LUMISCA_ATSPI_PROBE), probe) ||
            !QFile(probe).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)) {
            return {};
        }
        CE2eSession::Options options;
        options.display = m_desktop.Display();
        options.wrapper = {"env",
                           "LANG=zh_CN.UTF-8",
                           "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                           "dbus-run-session",
                           "--",
                           "sh",
                           "-c",
                           QString("\"$0\" & python3 %1 Lumisca %2 >%3; kill $!")
                               .arg(probe)
                               .arg(kListenSeconds)
                               .arg(output)};
        QProcess* run = m_session.StartProgram(options);
        if (!run->waitForFinished(60000)) {
            ADD_FAILURE() << "the probe did not end";
            return {};
        }
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no probe output; said: " << run->readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    CTestApplication<QCoreApplication> m_app;
    CE2eDesktop m_desktop;
    CE2eSession m_session;
};

TEST_F(AccessibilityE2e, ScreenReaderHearsTheVisibleChineseTextsAndTheCountdown) {
    const QJsonObject probe = Probe();
    ASSERT_FALSE(probe.isEmpty());
    ASSERT_FALSE(probe.contains("error")) << probe["error"].toString().toStdString();

    // Role -> name -> description of everything the tools see, and what is not there.
    QMap<QString, QMap<QString, QString>> seen;
    for (const QJsonValue& value : probe["tree"].toArray()) {
        const QJsonObject node = value.toObject();
        seen[node["role"].toString()][node["name"].toString()] = node["description"].toString();
        EXPECT_NE(node["description"].toString(), "LOG Image Show") << "the logo is decoration";
        EXPECT_FALSE(node["role"] == "filler" && !node["name"].toString().isEmpty())
            << node["name"].toString().toStdString();
    }
    EXPECT_EQ(seen["dialog"].keys(), QStringList{"Lumisca"});
    EXPECT_EQ(seen["push button"], (QMap<QString, QString>{{"关闭", "Close Button"},
                                                           {"登 录", "Log In Button"},
                                                           {"刷 新", "Refresh Button"},
                                                           {"我的存储", "My Storage Button"}}));
    EXPECT_EQ(seen["label"].value("Lumisca"), "Dialog Title");
    EXPECT_EQ(seen["label"].value("设备列表"), "Device List Title");
    EXPECT_EQ(seen["tree"], (QMap<QString, QString>{{"设备列表", "Device List Show"}}));
    EXPECT_EQ(seen["table column header"].keys(), (QStringList{"IP地址", "主机名称", "设备类型"}));
    EXPECT_TRUE(seen["image"].isEmpty());

    // The countdown is heard as it goes: one new name a second, counting down.
    const QRegularExpression countdown("^正在刷新设备列表,请等待 (\\d+)s\\.\\.\\.$");
    QList<int> seconds;
    for (const QJsonValue& name : probe["renamed"].toArray()) {
        const QRegularExpressionMatch match = countdown.match(name.toString());
        if (match.hasMatch()) {
            seconds << match.captured(1).toInt();
        }
    }
    ASSERT_GE(seconds.size(), kListenSeconds - 2);
    for (qsizetype i = 1; i < seconds.size(); ++i) {
        EXPECT_EQ(seconds[i], seconds[i - 1] - 1);
    }
}

}  // namespace
