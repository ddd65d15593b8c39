// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/PrivateFiles.h"

namespace {

constexpr char kActivateRequest[] = "activate\n";
constexpr char kActivateDone[] = "done\n";
constexpr int kClientWaitMs = 3000;
constexpr qint64 kMaxRequestBytes = 64;

// Ours alone: owned by this user, no rights for group or others.
bool IsPrivate(const struct stat& info, bool wantDirectory) {
    const bool rightKind = wantDirectory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    return rightKind && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool IsPrivateDirectory(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && IsPrivate(info, true);
}

// Creates `path` (0700) when missing; true when it is then a private directory.
bool MakePrivateDirectory(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    const int fd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool ok = fstat(fd, &info) == 0 && IsPrivate(info, true);
    close(fd);
    return ok;
}

QString SocketPath(const QString& folder) {
    return folder + QStringLiteral("/instance.socket");
}

// Without a runtime folder: not the temporary folder, where any user could take the name first,
// but the user's own cache folder, with the machine in the name for a home shared by several.
QString CacheFolder(const QString& name) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return !cache.isEmpty() && MakePrivatePath(cache)
               ? cache + u'/' + name + u'-' + QSysInfo::machineHostName()
               : QString();
}

}  // namespace

CSingleInstance::CSingleInstance(QString name, QObject* parent)
    : QObject(parent), m_strName(std::move(name)) {}

CSingleInstance::~CSingleInstance() {
    Release();
}

QString CSingleInstance::PrivateFolder(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder =
        !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateDirectory(runtime)
            ? runtime + u'/' + name
            : CacheFolder(name);
    return !folder.isEmpty() && MakePrivateDirectory(folder) ? folder : QString();
}

CSingleInstance::Claim CSingleInstance::Acquire() {
    m_strFolder = PrivateFolder(m_strName);
    if (m_strFolder.isEmpty()) {
        return Claim::Failed;
    }
    const QByteArray lockPath = QFile::encodeName(m_strFolder + QStringLiteral("/instance.lock"));
    const int fd = open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !IsPrivate(info, false)) {
        if (fd >= 0) {
            close(fd);
        }
        return Claim::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy ? Claim::OtherRunning : Claim::Failed;
    }
    m_nLockFd = fd;
    Listen();
    return Claim::Owner;
}

void CSingleInstance::Listen() {
    // Holding the lock, any socket left there is a stale one of an ended copy.
    const QString path = SocketPath(m_strFolder);
    QLocalServer::removeServer(path);
    m_pServer = new QLocalServer(this);
    connect(m_pServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_pServer->nextPendingConnection()) {
            Serve(client);
        }
    });
    m_pServer->listen(path);
}

void CSingleInstance::Serve(QLocalSocket* client) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, this, [this, client] {
        if (!client->canReadLine() && client->bytesAvailable() < kMaxRequestBytes) {
            return;
        }
        const QByteArray request = client->readLine(kMaxRequestBytes);
        if (request == kActivateRequest) {
            emit ActivateRequested();
            client->write(kActivateDone);
            client->flush();
        }
        client->disconnectFromServer();
    });
}

bool CSingleInstance::AskOwnerToActivate() {
    if (m_strFolder.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(SocketPath(m_strFolder));
    if (!socket.waitForConnected(kClientWaitMs)) {
        return false;
    }
    socket.write(kActivateRequest);
    if (!socket.waitForBytesWritten(kClientWaitMs)) {
        return false;
    }
    while (!socket.canReadLine() && socket.waitForReadyRead(kClientWaitMs)) {
    }
    return socket.readLine(kMaxRequestBytes) == kActivateDone;
}

void CSingleInstance::Release() {
    if (m_pServer) {
        m_pServer->close();
        delete m_pServer;
        m_pServer = nullptr;
    }
    if (m_nLockFd >= 0) {
        close(m_nLockFd);
        m_nLockFd = -1;
    }
}
