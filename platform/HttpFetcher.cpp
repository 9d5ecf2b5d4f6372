#include "platform/HttpFetcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

namespace {

// Whether a reply ended with the server's whole answer: no error, or an HTTP error status (a
// 404 or a 500 is an answer as well).
bool isWholeAnswer(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

HttpAnswer HttpFetcher::head(const QString& url) const
{
    return run(url, true, 0);
}

HttpAnswer HttpFetcher::get(const QString& url, qint64 maxBytes) const
{
    return run(url, false, maxBytes);
}

HttpAnswer HttpFetcher::run(const QString& url, bool headOnly, qint64 maxBytes) const
{
    HttpAnswer answer;
    const QUrl address(url);
    if (!address.isValid() || (address.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
                                  && address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
        return answer;
    // The request waits in an event loop, which needs the application object: a program
    // without one (a tool that made none) gets no answer at once instead of a loop that
    // never runs.
    if (!QCoreApplication::instance())
        return answer;
    // One manager per request, on the calling thread.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(address);
    request.setTransferTimeout(timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = headOnly ? manager.head(request) : manager.get(request);
    QEventLoop loop;
    const auto take = [&answer, maxBytes](const QByteArray& piece) {
        if (answer.body.size() + piece.size() <= maxBytes) {
            answer.body += piece;
            return true;
        }
        answer.body += piece.left(maxBytes - answer.body.size());
        answer.tooLarge = true;
        return false;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!take(reply->readAll()))
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.status = status.isValid() ? status.toInt() : -1;
    if (!answer.tooLarge && !isWholeAnswer(reply->error())) {
        // A broken transfer (time-out, reset, a body shorter than announced) counts as no answer.
        answer.status = -1;
        answer.body.clear();
    }
    if (!answer.tooLarge && answer.status != -1 && !headOnly)
        take(reply->readAll());
    answer.lastModified = parseHttpDate(QString::fromLatin1(reply->rawHeader("Last-Modified")));
    reply->deleteLater();
    return answer;
}

int64_t HttpFetcher::parseHttpDate(const QString& text)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return 0;
    const QLocale c = QLocale::c();
    static const char* const Forms[] = {
        "ddd, dd MMM yyyy HH:mm:ss 'GMT'", // IMF-fixdate
        "dddd, dd-MMM-yy HH:mm:ss 'GMT'",  // RFC 850
        "ddd MMM d HH:mm:ss yyyy",         // asctime
    };
    for (const char* form : Forms) {
        QDateTime when = c.toDateTime(t, QLatin1String(form));
        if (!when.isValid())
            continue;
        if (QLatin1String(form).startsWith(QLatin1String("dddd,")) && when.date().year() < 1970)
            when = when.addYears(100);
        when.setTimeZone(QTimeZone::utc());
        return when.toSecsSinceEpoch();
    }
    return 0;
}
