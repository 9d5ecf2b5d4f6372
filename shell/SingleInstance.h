#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// Keeps the program to one running instance per user and per-user folder. A start-up lock
// makes a later instance wait until the first has published its main window; the later
// one then hands its file arguments over a local socket as one UTF-16 text with its
// terminating zero: each argument in double quotes followed by a blank.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* Identifier = "CInstanceChecker Example FrameWnd App";
    // What the receiver holds of one hand-off; a longer one is cut to this.
    static constexpr qint64 MaxHandOffBytes = 64 * 1024;

    // key: what separates instances (the per-user folder).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString serverName() const { return m_serverName; }

    // Takes the start-up lock, waiting for an instance that is starting. False on time-out.
    bool lock(int timeoutMs = 30000);
    void unlock();
    // True when a previous instance answers.
    bool previousInstanceRunning();
    // Sends the hand-off text to the running instance; false when none took it.
    bool sendHandOff(const QString& text, int timeoutMs = 10000);
    // Publishes this instance (its main window now exists) and releases the start-up lock.
    bool publish();

    static QString buildHandOffText(const QStringList& arguments);
    // The text of received bytes: up to the terminating zero, at most MaxHandOffBytes.
    static QString decodeHandOff(const QByteArray& bytes);

signals:
    void handOffReceived(const QString& text);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_serverName;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
