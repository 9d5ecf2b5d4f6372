#pragma once

#include "project/WebAnswerReader.h"
#include "project/WebServerProbe.h"

// The project model's HTTP to its web servers, through the program's one HTTP fetcher: a GET
// on the calling thread with a time-out, a bounded body, and the status as the answer (an error
// status too; -1 when none came).
class HttpWebServerProbe : public WebServerProbe, public WebAnswerReader {
public:
    // How long a readiness test waits for an answer.
    static constexpr int AnswerTimeoutMs = 2000;
    // The most of a body that is read; the transfer ends there.
    static constexpr qint64 MaxBodyBytes = 1 << 20;

    bool answers(const QString& url) override;
    int get(const QString& url, int timeoutMs) override;
    int getWithBody(const QString& url, int timeoutMs, QByteArray* body) override;
    // The same GET that also hands back the body read.
    static int fetch(const QString& url, int timeoutMs, QByteArray* body = nullptr);
};
