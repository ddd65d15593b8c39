// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <functional>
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
// How long the probe listens for renamed and focused objects: past the end of the countdown,
// which renames its text every second and once more when it ends.
constexpr int kListenSeconds = 14;

// The program in Chinese (simplified) on a session bus of its own, with Qt's accessibility bridge
// on, and the AT-SPI probe beside it on the same bus: what a screen reader would be told.
class AccessibilityE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "the e2e tests need root for their test LAN";
        ASSERT_TRUE(m_desktop.Start());
        ASSERT_TRUE(m_session.Up(kDevices));
    }

    // Runs the program and the probe; the probe's JSON. `meanwhile` runs once the program is up.
    QJsonObject Probe(const std::function<void()>& meanwhile) {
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
        meanwhile();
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
    // Once the device is listed, a click on its row: the focus lands on the row.
    const QJsonObject probe = Probe([this] {
        const qulonglong window = m_desktop.WaitForWindow("Lumisca", 20000);
        const bool listed = m_session.WaitForTrace(
            [](const QJsonObject& l) { return !l["rows"].toArray().isEmpty(); }, 20000);
        if (window == 0 || !listed) {
            ADD_FAILURE() << "no window or no row";
            return;
        }
        QThread::msleep(500);
        const QRect frame = m_desktop.Geometry(window);
        // The first row: the list at (10, 50), its border, the header, half a row.
        m_desktop.Click(frame.x() + 60, frame.y() + 50 + 1 + 17 + 9);
    });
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
    // The visible texts, and no English notes of the layout as descriptions.
    EXPECT_EQ(
        seen["push button"],
        (QMap<QString, QString>{{"关闭", "关闭"}, {"登 录", ""}, {"刷 新", ""}, {"我的存储", ""}}));
    EXPECT_EQ(seen["label"].value("Lumisca", "missing"), "");
    EXPECT_EQ(seen["label"].value("设备列表", "missing"), "");
    EXPECT_EQ(seen["table"], (QMap<QString, QString>{{"设备列表", ""}}));
    EXPECT_EQ(seen["table column header"].keys(), (QStringList{"IP地址", "主机名称", "设备类型"}));
    EXPECT_TRUE(seen["image"].isEmpty());
    EXPECT_TRUE(seen["tree"].isEmpty());

    // At the end the table's row is named by its three texts, and the click's focus landed on it.
    QStringList rows;
    for (const QJsonValue& value : probe["final"].toArray()) {
        if (value["role"] == "table row") {
            rows << value["name"].toString();
        }
    }
    const QString row = "office-nas, 198.18.1.10, KN-220";
    EXPECT_EQ(rows, QStringList{row});
    bool rowFocused = false;
    for (const QJsonValue& value : probe["focused"].toArray()) {
        rowFocused = rowFocused || (value["role"] == "table row" && value["name"] == row);
    }
    EXPECT_TRUE(rowFocused) << QJsonDocument(probe["focused"].toArray()).toJson().toStdString();

    // The countdown is heard as it goes: one new name a second, counting down.
    const QRegularExpression countdown("^正在刷新设备列表,请等待 (\\d+)s\\.\\.\\.$");
    QList<int> seconds;
    for (const QJsonValue& name : probe["renamed"].toArray()) {
        const QRegularExpressionMatch match = countdown.match(name.toString());
        if (match.hasMatch()) {
            seconds << match.captured(1).toInt();
        }
    }
    ASSERT_GE(seconds.size(), 7);
    for (qsizetype i = 1; i < seconds.size(); ++i) {
        EXPECT_EQ(seconds[i], seconds[i - 1] - 1);
    }
    // The end of the search is heard once, after the last count.
    const QJsonArray renamed = probe["renamed"].toArray();
    ASSERT_FALSE(renamed.isEmpty());
    EXPECT_EQ(renamed.last().toString(), QString::fromUtf16(u"找到设备：1 台"));
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(),
                         QJsonValue(QString::fromUtf16(u"找到设备：1 台"))),
              1);
}

}  // namespace
