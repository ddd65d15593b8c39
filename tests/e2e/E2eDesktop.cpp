// SPDX-License-Identifier: MIT
#include "tests/e2e/E2eDesktop.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include <unistd.h>

#include "tests/e2e/ProcessEnd.h"

namespace {

constexpr int kServerStartMs = 10000;
// Display numbers of the tests: spread by the process id, far from the desktop's own :0.
constexpr int kFirstDisplay = 200;
constexpr int kDisplayRange = 700;
// A server that cannot start on this many numbers will not start on others.
constexpr int kAttempts = 20;

}  // namespace

CE2eDesktop::CE2eDesktop() = default;

CE2eDesktop::~CE2eDesktop() {
    if (m_pServer) {
        // Ended with SIGTERM, so that it removes its lock file and socket.
        m_pServer->terminate();
        if (!m_pServer->waitForFinished(5000)) {
            m_pServer->kill();
            m_pServer->waitForFinished();
        }
    }
}

bool CE2eDesktop::Start() {
    // Each test process tries display numbers of its own, so that the servers of parallel
    // tests do not all crowd onto the lowest free numbers. A number already taken makes the
    // server end at once, and the next is tried.
    for (int i = 0; i < kAttempts; ++i) {
        const int number = kFirstDisplay + (getpid() + i) % kDisplayRange;
        if (StartServer(number)) {
            m_strDisplay = QStringLiteral(":%1").arg(number);
            return true;
        }
    }
    std::fprintf(stderr, "e2e: Xvfb started on none of %d display numbers\n", kAttempts);
    return false;
}

bool CE2eDesktop::StartServer(int number) {
    // Once it accepts clients, the server writes its number to the descriptor -displayfd
    // names: here its standard output. -noreset: by default the server resets when its last
    // client leaves, and a program started in that moment (a test's second start, once the
    // first has ended) could not connect.
    m_pServer = std::make_unique<QProcess>();
    m_pServer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_pServer->start(
        QStringLiteral("Xvfb"),
        {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QDeadlineTimer deadline(kServerStartMs);
    QByteArray told;
    while (!told.contains('\n') && m_pServer->waitForReadyRead(deadline.remainingTime())) {
        told += m_pServer->readAllStandardOutput();
    }
    if (told.trimmed() == QByteArray::number(number)) {
        return true;
    }
    std::fprintf(stderr, "e2e: Xvfb :%d gave no display within %d ms: %s\n", number, kServerStartMs,
                 qPrintable(DescribeEnd(*m_pServer)));
    m_pServer->kill();
    m_pServer->waitForFinished();
    m_pServer.reset();
    return false;
}

QString CE2eDesktop::RunTool(const QString& program, const QStringList& arguments,
                             int timeoutMs) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_strDisplay);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

qulonglong CE2eDesktop::WaitForWindow(const QString& title, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString found = RunTool(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), u'^' + title + u'$'});
        const QStringList ids = found.split(u'\n', Qt::SkipEmptyParts);
        if (!ids.isEmpty()) {
            return ids.first().toULongLong();
        }
        QThread::msleep(100);
    }
    return 0;
}

QRect CE2eDesktop::Geometry(qulonglong window) const {
    // xwininfo gives the outer position and the size without any frame (there is no window
    // manager on this display).
    const QString info =
        RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    auto field = [&info](const QString& name) {
        const qsizetype at = info.indexOf(name);
        return at < 0 ? -1 : info.mid(at + name.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    return QRect(field(QStringLiteral("Absolute upper-left X:")),
                 field(QStringLiteral("Absolute upper-left Y:")), field(QStringLiteral("Width:")),
                 field(QStringLiteral("Height:")));
}

QList<qulonglong> CE2eDesktop::StackingOrder() const {
    // xwininfo lists the root's children from top to bottom.
    const QString tree =
        RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    QList<qulonglong> order;
    for (const QString& line : tree.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("0x"))) {
            order.prepend(trimmed.section(u' ', 0, 0).toULongLong(nullptr, 16));
        }
    }
    return order;
}

void CE2eDesktop::Click(int x, int y, int count) const {
    // As a hand does, the pointer comes to the spot before it presses: from one pixel aside, so
    // that the program sees a motion even when the pointer already rests there (a window that
    // appeared under a resting pointer took no click from its close button without one).
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x + 1),
             QString::number(y), QStringLiteral("mousemove"), QStringLiteral("--sync"),
             QString::number(x), QString::number(y), QStringLiteral("click"),
             QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
             QStringLiteral("60"), QStringLiteral("1")});
}

void CE2eDesktop::Key(const QString& keys) const {
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

QImage CE2eDesktop::Screenshot(const QRect& part) const {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    RunTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    const QImage screen(file);
    return part.isValid() ? screen.copy(part) : screen;
}
