#pragma once

#include "Host/InstanceMessageReader.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalSocket;
class QSocketNotifier;

// One running instance per user. The instance is the process that holds the lock file in the
// user's private runtime folder, from before it listens until it ends; every other start hands its
// request (one line of text) to it over the socket beside the lock, waits for the answer and exits.
// The running instance passes each complete, bounded line to `onMessage`. Main thread.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // A line longer than this, a line cut off by a disconnect and a sender that stays silent are
    // dropped with a log line.
    static constexpr qsizetype maximumMessageLength = InstanceMessageReader::maximumLength;
    static constexpr int exchangeTimeoutMs = 2000;
    // How long a start tries to reach the instance that holds the lock: it may still be coming up.
    static constexpr int claimTimeoutMs = 15000;
    // A pause between tries, and after an accept() that failed (no descriptor free, for example).
    static constexpr int retryIntervalMs = 25;
    static constexpr int acceptRetryMs = 250;

    enum class HandOff {
        delivered,  // the running instance answered
        noListener, // nothing listens on the socket
        foreign,    // another user's process listens there: nothing was sent
        dropped,    // the listener closed the connection without an answer
        unanswered, // no answer in time
    };
    enum class Role { running, handedOver, failed };

    // "Korvel.socket" and "Korvel.lock" live in `folder`, which must be private to this user.
    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString socketPath() const;
    QString lockPath() const;

    // Becomes the running instance (takes the lock; listen() follows once there is an event loop)
    // or hands `request` to the one that holds the lock, trying again while that one comes up. With
    // `awaitLock` (a restart whose predecessor is ending) the lock is awaited first and the request
    // handed over only when it stays taken. `failed` (logged) when the holder never answers or a
    // stranger listens on the socket. Needs no event loop.
    Role claim(const QByteArray& request, bool awaitLock = false, int timeoutMs = claimTimeoutMs);

    // Takes the lock without waiting; true when this process holds it (also when it already did).
    bool tryLock();
    bool holdsLock() const { return m_lockFd >= 0; }

    // Sends `message` (without line break) to the process listening on the socket, after checking
    // that it runs as this user, and waits for its answer.
    HandOff handOff(const QByteArray& message, int timeoutMs = exchangeTimeoutMs);

    // Listens on the socket; only this user may connect. Meant for the lock's holder: a socket file
    // left there by an instance that ended is stale and replaced. False (logged) when it cannot.
    bool listen();
    bool isListening() const { return m_listenFd >= 0; }

    std::function<void(const QByteArray& message)> onMessage;

private:
    void accept();
    void resumeAccepting();
    void serve(int fd);
    void read(QLocalSocket* socket, InstanceMessageReader* reader);

    QString m_folder;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_acceptFailing = false;
};
