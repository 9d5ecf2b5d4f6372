#include "rundebug/process/HttpWebServerProbe.h"

#include "platform/MessageLayer.h"

#include <QEventLoop>
#include <QThread>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <thread>

bool HttpWebServerProbe::answers(const QString& url)
{
    return fetch(url, AnswerTimeoutMs) > 0;
}

int HttpWebServerProbe::get(const QString& url, int timeoutMs)
{
    if (!MessageLayer::isUiThread())
        return fetch(url, timeoutMs);
    // The user-interface thread waits without running its event loop (which would take
    // user input and idle work in the middle of a command); sent messages still pass.
    std::atomic<bool> done{false};
    int status = -1;
    std::thread worker([&] {
        status = fetch(url, timeoutMs);
        done = true;
    });
    while (!done.load()) {
        MessageLayer::serveSendQueue();
        QThread::msleep(10);
    }
    worker.join();
    return status;
}

int HttpWebServerProbe::fetch(const QString& url, int timeoutMs, QByteArray* body)
{
    // One manager per request, on the calling thread: workers and the user-interface
    // thread alike wait in a loop of their own.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QByteArray read;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray piece = reply->readAll();
        if (read.size() + piece.size() > MaxBodyBytes) {
            read += piece.left(MaxBodyBytes - read.size());
            reply->abort();
        } else {
            read += piece;
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeoutMs + 500);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (body)
        *body = read + reply->readAll().left(MaxBodyBytes - read.size());
    reply->deleteLater();
    return status.isValid() ? status.toInt() : -1;
}
