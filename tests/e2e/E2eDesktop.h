// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// A private X display (Xvfb) for one test process, and what the tests do on it through
// xdotool and ImageMagick: find windows, read their geometry and stacking, click, take
// pictures. The display number is unique per test process.
class CE2eDesktop {
public:
    CE2eDesktop();
    ~CE2eDesktop();

    bool Start();
    QString Display() const { return m_strDisplay; }

    // The first visible window whose title is exactly `title`, or 0 when none appears in time.
    qulonglong WaitForWindow(const QString& title, int timeoutMs) const;
    QRect Geometry(qulonglong window) const;
    // Top-level windows from bottom to top.
    QList<qulonglong> StackingOrder() const;

    void Click(int x, int y, int count = 1) const;
    void Key(const QString& keys) const;
    // The screen, or a part of it.
    QImage Screenshot(const QRect& part = QRect()) const;

    // Runs an X tool on this display and returns its standard output.
    QString RunTool(const QString& program, const QStringList& arguments,
                    int timeoutMs = 10000) const;

private:
    // Starts Xvfb on display number, true once it accepts clients.
    bool StartServer(int number);

    QString m_strDisplay;
    std::unique_ptr<QProcess> m_pServer;
};
