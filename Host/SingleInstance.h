#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running instance per user. A later start hands its request (one line of text) to the running
// instance over a local socket in the user's runtime folder, waits for the answer and exits; the
// running instance passes each complete, bounded line to `onMessage`. Main thread.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // A line longer than this, a line cut off by a disconnect and a sender that stays silent are
    // dropped with a log line.
    static constexpr qsizetype maximumMessageLength = 4096;
    static constexpr int exchangeTimeoutMs = 2000;

    // $XDG_RUNTIME_DIR/Korvel.socket; without a runtime folder, a per-user name in the temporary folder.
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Sends `message` (without line break) to the instance listening on the socket and waits for its
    // answer. False when no instance listens, so this one should become the running instance.
    bool handOff(const QByteArray& message, int timeoutMs = exchangeTimeoutMs);

    // Listens on the socket, only this user may connect. A socket file left by an instance that
    // ended without removing it is taken over. False (logged) when it cannot listen.
    bool listen();
    bool isListening() const;

    std::function<void(const QByteArray& message)> onMessage;

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};
