// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <utility>

#include "platform/SingleInstanceLock.h"

namespace {

// "activate", then a blank and the activation token when the later copy was given one.
constexpr char kActivateRequest[] = "activate";
constexpr char kActivateDone[] = "done\n";
constexpr int kClientWaitMs = 3000;
constexpr qint64 kMaxRequestBytes = 512;

QString SocketPath(const QString& folder) {
    return folder + QStringLiteral("/instance.socket");
}

}  // namespace

CSingleInstance::CSingleInstance(QString name, QObject* parent)
    : QObject(parent), m_strName(std::move(name)) {}

CSingleInstance::~CSingleInstance() {
    Release();
}

QString CSingleInstance::PrivateFolder(const QString& name) {
    return InstancePrivateFolder(name);
}

CSingleInstance::Claim CSingleInstance::Acquire() {
    m_strFolder = PrivateFolder(m_strName);
    if (m_strFolder.isEmpty()) {
        return Claim::Failed;
    }
    switch (TakeInstanceLock(m_strFolder + QStringLiteral("/instance.lock"), m_nLockFd)) {
        case InstanceLock::Taken:
            Listen();
            return Claim::Owner;
        case InstanceLock::Busy:
            return Claim::OtherRunning;
        case InstanceLock::Failed:
            break;
    }
    return Claim::Failed;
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
        if (!request.endsWith('\n')) {
            client->disconnectFromServer();
            return;
        }
        const QByteArray line = request.chopped(1);
        const QByteArray token = line.mid(sizeof kActivateRequest);
        if (line == kActivateRequest ||
            (line.startsWith(QByteArray(kActivateRequest) + ' ') && IsActivationToken(token))) {
            emit ActivateRequested(QString::fromLatin1(token));
            client->write(kActivateDone);
            client->flush();
        }
        client->disconnectFromServer();
    });
}

bool CSingleInstance::IsActivationToken(const QByteArray& token) {
    return !token.isEmpty() && token.size() <= kMaxActivationTokenBytes &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

bool CSingleInstance::AskOwnerToActivate(const QByteArray& activationToken) {
    if (m_strFolder.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(SocketPath(m_strFolder));
    if (!socket.waitForConnected(kClientWaitMs)) {
        return false;
    }
    QByteArray request = kActivateRequest;
    if (IsActivationToken(activationToken)) {
        request += ' ' + activationToken;
    }
    socket.write(request + '\n');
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
    ReleaseInstanceLock(m_nLockFd);
}
