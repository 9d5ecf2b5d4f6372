#pragma once

// A browser that asks for a page every 0.3 s, on a thread of its own, and keeps every answer.
#include "rundebug/process/HttpWebServerProbe.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <thread>

class PageClient {
public:
    struct Answer {
        qint64 atMs;
        int status;
        QByteArray body;
    };
    explicit PageClient(const QString& url) : url_(url)
    {
        clock_.start();
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const qint64 at = clock_.elapsed();
                QByteArray body;
                const int status = HttpWebServerProbe::fetch(url_, 30000, &body);
                {
                    QMutexLocker lock(&mutex_);
                    answers_.append({at, status, body});
                }
                QThread::msleep(300);
            }
        });
    }
    ~PageClient() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    qint64 now() const { return clock_.elapsed(); }
    // A copy of its own, made under the lock: a list shared with the one the asking thread
    // appends to would be copied or moved by either side outside the lock.
    QList<Answer> answers() const
    {
        QMutexLocker lock(&mutex_);
        QList<Answer> copy;
        copy.reserve(answers_.size());
        for (const Answer& a : answers_)
            copy.append(a);
        return copy;
    }
    // The first answer asked for at or after atMs whose body holds the text; -1 when none.
    qint64 firstWith(const QByteArray& text, qint64 atMs) const
    {
        for (const Answer& a : answers())
            if (a.atMs >= atMs && a.status == 200 && a.body.contains(text))
                return a.atMs;
        return -1;
    }

private:
    QString url_;
    QElapsedTimer clock_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable QMutex mutex_;
    QList<Answer> answers_;
};
