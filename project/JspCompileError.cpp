#include "project/JspCompileError.h"

#include <QRegularExpression>

QList<JspCompileError> JspCompileError::fromAnswer(const QByteArray& body)
{
    QString text = QString::fromUtf8(body);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    text.remove(tag);
    // The error page writes its texts with character references ("&#47;index.jsp").
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|lt|gt|quot|apos|amp);"));
    QString plain;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain += QStringView(text).mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            plain += QChar(char16_t(name.mid(2).toUInt(nullptr, 16)));
        else if (name.startsWith(u'#'))
            plain += QChar(char16_t(name.mid(1).toUInt()));
        else
            plain += name == QLatin1String("lt") ? u'<' : name == QLatin1String("gt") ? u'>' : name == QLatin1String("quot") ? u'"'
                     : name == QLatin1String("apos") ? u'\'' : u'&';
        at = m.capturedEnd();
    }
    plain += QStringView(text).mid(at);
    return fromText(plain);
}

QList<JspCompileError> JspCompileError::fromText(const QString& text)
{
    // The page compiler's two forms: a Java error in the servlet made from the page, with
    // the message on the next line; and an error of the page's own syntax.
    static const QRegularExpression javaError(
        QStringLiteral("An error occurred at line: \\[(\\d+)\\] in the jsp file: \\[([^\\]\\r\\n]+)\\]\\r?\\n([^\\r\\n]*)"));
    static const QRegularExpression pageError(
        QStringLiteral("JasperException: (/[^\\r\\n]*?) \\(line: \\[(\\d+)\\], column: \\[\\d+\\]\\) ([^\\r\\n]*)"));
    QList<JspCompileError> errors;
    auto add = [&](const QString& page, int line, const QString& message) {
        JspCompileError e{page, line, message.trimmed()};
        if (!errors.contains(e))
            errors.append(e);
    };
    for (auto it = javaError.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(m.captured(2), m.captured(1).toInt(), m.captured(3));
    }
    for (auto it = pageError.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(m.captured(1), m.captured(2).toInt(), m.captured(3));
    }
    return errors;
}

QString JspCompileError::describe(const QString& webRoot) const
{
    return webRoot + page + QLatin1Char(':') + QString::number(line) + QStringLiteral(": error: ") + message;
}
