/*
 * Lets one process per user and key own a local socket, and lets later starts pass text to it. The
 * calls belong in this order: lock(), then previousInstanceRunning(), then either sendHandOff() to
 * the owner or publish() to become it. The lock file and the socket carry the same hash, made in
 * the constructor, so processes with the same key meet on both. On the owner's side each
 * connection gathers bytes until a zero character or the size limit, and then handOffReceived()
 * carries the decoded text.
 */
#include "shell/SingleInstance.h"

#include "platform/AppFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
{
    // The user id and the key both enter the hash, so two users, or one user with two keys, get
    // different sockets and lock files.
    const QByteArray seed = QByteArray(Identifier) + '|' + QByteArray::number(uint(getuid())) + '|' + key.toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(20));
    m_serverName = QStringLiteral("quendrail-") + hash;
    QString folder = AppFolders::tempFolder();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lockPath = folder + QStringLiteral("/instance-") + hash + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    unlock();
    if (m_server)
        m_server->close();
}

bool SingleInstance::lock(int timeoutMs)
{
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(m_lockPath);
        // Zero switches off expiry by age, so a slow start keeps its lock; QLockFile still takes
        // over a lock whose process has died.
        m_lock->setStaleLockTime(0);
    }
    return m_lock->isLocked() || m_lock->tryLock(timeoutMs);
}

void SingleInstance::unlock()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}

bool SingleInstance::previousInstanceRunning()
{
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    const bool up = probe.waitForConnected(1000);
    if (up) {
        probe.disconnectFromServer();
        if (probe.state() != QLocalSocket::UnconnectedState)
            probe.waitForDisconnected(1000);
    }
    return up;
}

bool SingleInstance::sendHandOff(const QString& text, int timeoutMs)
{
    // Each of the three waits below gets the full timeoutMs, so a call can last up to three times
    // that long.
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0'); // terminating zero character: (characters + 1) x 2 bytes
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Wait until the receiver has read it and hung up, so the caller may exit at once.
    if (socket.state() == QLocalSocket::ConnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::publish()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    bool ok = m_server->listen(m_serverName);
    if (!ok) {
        // A socket left behind by a crashed instance: nobody answers on it (we hold the lock).
        QLocalServer::removeServer(m_serverName);
        ok = m_server->listen(m_serverName);
    }
    // The lock goes only after listen(), so the next instance, waiting in lock(), finds a socket
    // that answers; it goes after a failed listen() too.
    unlock();
    return ok;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setProperty("handOff", QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came in before the connect above raise no further readyRead of their own, so
        // they are fetched here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    if (socket->property("done").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("handOff").toByteArray();
    // Never hold more than the limit, whatever the sender writes.
    buffer += socket->read(MaxHandOffBytes + 2 - buffer.size());
    bool complete = buffer.size() >= MaxHandOffBytes;
    // Only even offsets are tested: 'A' followed by U+0100 is 41 00 00 01, whose two middle zeros
    // belong to different characters.
    for (qsizetype i = 0; i + 1 < buffer.size(); i += 2)
        if (buffer.at(i) == 0 && buffer.at(i + 1) == 0) {
            complete = true;
            break;
        }
    if (!complete) {
        socket->setProperty("handOff", buffer);
        return;
    }
    socket->setProperty("done", true);
    socket->setProperty("handOff", QByteArray());
    socket->readAll();
    socket->disconnectFromServer();
    emit handOffReceived(decodeHandOff(buffer));
}

QString SingleInstance::buildHandOffText(const QStringList& arguments)
{
    QString text;
    for (const QString& a : arguments)
        text += QLatin1Char('"') + a + QStringLiteral("\" ");
    return text;
}

QString SingleInstance::decodeHandOff(const QByteArray& bytes)
{
    // An odd last byte is dropped: 5 bytes give 4 usable ones, or 2 characters.
    const qsizetype usable = qMin<qsizetype>(bytes.size(), MaxHandOffBytes) & ~qsizetype(1);
    QString text;
    text.reserve(usable / 2);
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < usable; i += 2) {
        const char16_t c = char16_t(p[i] | (p[i + 1] << 8));
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}
