#include "rundebug/process/HttpWebServerProbe.h"

#include "platform/HttpFetcher.h"
#include "platform/MessageLayer.h"

#include <QThread>

#include <atomic>
#include <thread>

bool HttpWebServerProbe::answers(const QString& url)
{
    return fetch(url, AnswerTimeoutMs) > 0;
}

int HttpWebServerProbe::get(const QString& url, int timeoutMs)
{
    return getWithBody(url, timeoutMs, nullptr);
}

int HttpWebServerProbe::getWithBody(const QString& url, int timeoutMs, QByteArray* body)
{
    if (!MessageLayer::isUiThread())
        return fetch(url, timeoutMs, body);
    // The user-interface thread waits without running its event loop (which would take
    // user input and idle work in the middle of a command); sent messages still pass.
    std::atomic<bool> done{false};
    int status = -1;
    std::thread worker([&] {
        status = fetch(url, timeoutMs, body);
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
    HttpAnswer answer = HttpFetcher(timeoutMs).get(url, MaxBodyBytes);
    if (body)
        *body = std::move(answer.body);
    return answer.status;
}
