#include "Host/SingleInstance.h"

#include "Host/HostLog.h"
#include "Host/Paths.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr char answer[] = "ok\n";
const char* const bufferProperty = "korvelBuffer";

} // namespace

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("Korvel.socket"));
    return QDir(Paths::temporary()).filePath(QStringLiteral("Korvel-%1.socket").arg(getuid()));
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOff(const QByteArray& message, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message + '\n');
    socket.flush();
    // The running instance answers once it has the whole line; a closed connection means it dropped it.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
    }
    return true;
}

bool SingleInstance::listen() {
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // Reached only after handOff found nobody answering: a socket file still there is stale.
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath))
        return true;
    HostLog::error(QStringLiteral("single-instance: cannot listen on %1: %2")
                       .arg(HostLog::redactedPath(m_socketPath), m_server->errorString()));
    return false;
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [socket] {
            if (!socket->property(bufferProperty).toByteArray().isEmpty())
                HostLog::error(QStringLiteral("single-instance: incomplete message dropped"));
        });
        QTimer::singleShot(exchangeTimeoutMs, socket, [socket] {
            HostLog::error(QStringLiteral("single-instance: silent sender dropped"));
            socket->setProperty(bufferProperty, QByteArray());
            socket->abort();
        });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket) {
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0 && buffer.size() <= maximumMessageLength) {
        socket->setProperty(bufferProperty, buffer);
        return;
    }
    socket->setProperty(bufferProperty, QByteArray());
    if (end < 0 || end > maximumMessageLength) {
        HostLog::error(QStringLiteral("single-instance: message longer than %1 bytes dropped")
                           .arg(maximumMessageLength));
        socket->abort();
        return;
    }
    socket->disconnect(this);
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
    if (onMessage)
        onMessage(buffer.left(end));
}
