// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running copy per user. The owner holds an flock'ed lock file and listens on a local
// socket, both inside a private folder of the user's runtime folder (XDG_RUNTIME_DIR, else
// a 0700 folder of this machine in the user's cache folder), so no other user can take or
// plant them. A later copy asks the owner to come to the front and waits until it has answered.
class CSingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim { Owner, OtherRunning, Failed };

    explicit CSingleInstance(QString name, QObject* parent = nullptr);
    ~CSingleInstance() override;

    Claim Acquire();
    // For a copy that got OtherRunning: true when the owner took the request. The activation
    // token the launcher gave this copy goes along (when it is one, see IsActivationToken), so
    // that the owner may use it to come to the front where the desktop asks for one (Wayland).
    bool AskOwnerToActivate(const QByteArray& activationToken = {});
    void Release();

    // The private folder; empty when none could be made safely.
    static QString PrivateFolder(const QString& name);

    // A token the owner accepts: 1 to kMaxActivationTokenBytes printable ASCII characters, no
    // blank.
    static bool IsActivationToken(const QByteArray& token);
    static constexpr qsizetype kMaxActivationTokenBytes = 255;

signals:
    // `activationToken` is empty when the later copy had none.
    void ActivateRequested(const QString& activationToken);

private:
    void Listen();
    void Serve(QLocalSocket* client);

    QString m_strName;
    QString m_strFolder;
    int m_nLockFd = -1;
    QLocalServer* m_pServer = nullptr;
};
