#include "project/JspCompileError.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The server's report page: the message paragraph and the exception texts, each read apart
// so that no match runs from one into the next.
const QRegularExpression& messageParagraph()
{
    static const QRegularExpression re(QStringLiteral("<p><b>Message</b>(.*?)</p>"), QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& preformatted()
{
    static const QRegularExpression re(QStringLiteral("<pre>(.*?)</pre>"), QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// One pass over the character references of a text ("&#47;", "&lt;", "&amp;").
QString decodeReferences(const QString& text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|lt|gt|quot|apos|amp|nbsp);"));
    QString plain;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain += QStringView(text).mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt();
        else
            code = name == QLatin1String("lt") ? U'<' : name == QLatin1String("gt") ? U'>' : name == QLatin1String("quot") ? U'"'
                 : name == QLatin1String("apos") ? U'\'' : name == QLatin1String("nbsp") ? U'\u00A0' : U'&';
        if (code > 0 && code <= 0x10FFFF)
            plain += QString::fromUcs4(&code, 1);
        at = m.capturedEnd();
    }
    plain += QStringView(text).mid(at);
    return plain;
}

// A block of the page as text: its markup taken away, its references read.
QString blockText(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return decodeReferences(QString(html).remove(tag));
}

QString firstLine(const QString& text)
{
    const qsizetype end = text.indexOf(u'\n');
    return (end < 0 ? text : text.left(end)).trimmed();
}

// The 1-based line of the first place where the text holds what; 0 when it does not.
int lineOf(const QString& text, const QString& what)
{
    const qsizetype at = what.isEmpty() ? -1 : text.indexOf(what);
    return at < 0 ? 0 : int(QStringView(text).left(at).count(u'\n')) + 1;
}

class Collector
{
public:
    void add(const QString& page, int line, const QString& message)
    {
        JspCompileError e{page, line, message.trimmed()};
        if (!errors.contains(e))
            errors.append(e);
    }
    QList<JspCompileError> errors;
};

// The compiler's errors in the servlet made from a page, the message on the next line.
void javaErrors(const QString& text, Collector& found)
{
    static const QRegularExpression re(
        QStringLiteral("An error occurred at line: \\[(\\d+)\\] in the jsp file: \\[([^\\]\\r\\n]+)\\]\\r?\\n([^\\r\\n]*)"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found.add(m.captured(2), m.captured(1).toInt(), m.captured(3));
    }
}

// The text of a Java string literal's body ("a\\n\\"b\\"" reads a, line end, "b").
QString javaStringText(QStringView literal)
{
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal.at(i);
        if (c != u'\\' || i + 1 >= literal.size()) {
            text += c;
            continue;
        }
        const QChar e = literal.at(++i);
        switch (e.unicode()) {
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u':
            if (i + 4 < literal.size()) {
                text += QChar(literal.mid(i + 1, 4).toString().toUShort(nullptr, 16));
                i += 4;
            }
            break;
        default: text += e; break;
        }
    }
    return text;
}

// What of the page a line of the generated servlet stands for: the first line of the template
// text it writes, the expression it prints, or the scriptlet code it is; empty for a line
// that is too short to be told apart (a lone brace) or writes only blanks.
QString pageTextOfServletLine(const QString& line)
{
    static const QRegularExpression write(QStringLiteral("^out\\.write\\(\"(.*)\"\\);$"));
    static const QRegularExpression print(QStringLiteral("^out\\.print\\((.*)\\);$"));
    const QString code = line.trimmed();
    QString text = code;
    if (const QRegularExpressionMatch m = write.match(code); m.hasMatch()) {
        text.clear();
        for (const QString& part : javaStringText(m.capturedView(1)).split(u'\n'))
            if (!part.trimmed().isEmpty()) {
                text = part.trimmed();
                break;
            }
    } else if (const QRegularExpressionMatch m = print.match(code); m.hasMatch()) {
        text = m.captured(1).trimmed();
    }
    int letters = 0;
    for (QChar c : text)
        letters += c.isLetterOrNumber() ? 1 : 0;
    return letters >= 2 ? text : QString();
}

// Errors the compiler placed in the servlet generated from the requested page.
void servletErrors(const QString& text, const QString& page, const JspCompileError::PageText& pageText,
                   const JspCompileError::PageText& generatedText, Collector& found)
{
    static const QRegularExpression re(QStringLiteral(
        "An error occurred at line: \\[(\\d+)\\] in the generated java file: \\[([^\\]\\r\\n]+)\\]\\r?\\n([^\\r\\n]*)"));
    QString source;
    QHash<QString, QString> servlets;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (page.isEmpty())
            continue;
        if (source.isNull())
            source = pageText ? pageText(page) : QString();
        const QString servlet = m.captured(2);
        if (!servlets.contains(servlet))
            servlets.insert(servlet, generatedText ? generatedText(servlet) : QString());
        found.add(page, JspCompileError::pageLineOfServletLine(servlets.value(servlet), m.captured(1).toInt(), source), m.captured(3));
    }
}

// An error of a page's own syntax: "/a.jsp (line: [3], column: [2]) message", the place of an
// included file after its including page's ("/a.jsp (line…) /b.jspf (line…) message"). The
// page compiler writes these messages for a web page ("[&lt;%]"), so they are read once more.
void syntaxErrors(const QString& text, Collector& found)
{
    static const QRegularExpression re(
        QStringLiteral("JasperException: ((?:/[^\\r\\n]*? \\(line: \\[\\d+\\], column: \\[\\d+\\]\\) )+)([^\\r\\n]*)"));
    static const QRegularExpression place(QStringLiteral("(/[^\\r\\n]*?) \\(line: \\[(\\d+)\\], column: \\[\\d+\\]\\) "));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QRegularExpressionMatch innermost;
        for (auto p = place.globalMatch(m.captured(1)); p.hasNext();)
            innermost = p.next();
        found.add(innermost.captured(1), innermost.captured(2).toInt(), decodeReferences(m.captured(2)));
    }
}

// A page that failed while it ran: its place, and why (the last exception text, the root
// cause, when the page has one).
void runErrors(const QString& text, const QString& rootCause, Collector& found)
{
    static const QRegularExpression re(QStringLiteral("An exception occurred processing \\[([^\\]\\r\\n]+)\\] at line \\[(\\d+)\\]"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool ownCause = !rootCause.isEmpty() && !rootCause.contains(QLatin1String("An exception occurred processing"));
        found.add(m.captured(1), m.captured(2).toInt(), ownCause ? rootCause : m.captured(0));
    }
}

} // namespace

int JspCompileError::pageLineOfServletLine(const QString& servletText, int servletLine, const QString& pageText)
{
    if (servletText.isEmpty() || pageText.isEmpty())
        return 0;
    const QStringList lines = servletText.split(u'\n');
    for (int i = std::min(servletLine, int(lines.size())) - 1; i >= 0; --i) {
        // Above the page's service method the servlet holds no line of the page.
        if (lines.at(i).contains(QLatin1String("_jspService(")))
            break;
        const QString wanted = pageTextOfServletLine(lines.at(i));
        if (const int line = lineOf(pageText, wanted); line > 0)
            return line;
    }
    return 0;
}

QList<JspCompileError> JspCompileError::fromAnswer(const QByteArray& body, const QString& requestedPage, const PageText& pageText,
                                                   const PageText& generatedText)
{
    const QString html = QString::fromUtf8(body);
    QStringList blocks;
    QString message;
    if (const QRegularExpressionMatch m = messageParagraph().match(html); m.hasMatch()) {
        message = blockText(m.captured(1)).trimmed();
        blocks.append(message);
    }
    QString rootCause;
    for (auto it = preformatted().globalMatch(html); it.hasNext();) {
        blocks.append(blockText(it.next().captured(1)));
        rootCause = firstLine(blocks.last());
    }
    // Not the server's report page: its whole text, line by line.
    if (blocks.isEmpty())
        blocks.append(blockText(html));

    Collector found;
    const QString askedPage = requestedPage.isEmpty() || requestedPage.startsWith(u'/') ? requestedPage : u'/' + requestedPage;
    for (const QString& text : blocks) {
        javaErrors(text, found);
        servletErrors(text, askedPage, pageText, generatedText, found);
        syntaxErrors(text, found);
        runErrors(text, rootCause, found);
    }
    if (!found.errors.isEmpty() || requestedPage.isEmpty())
        return found.errors;

    // The server told no place: the page asked for, and the line of the expression it could
    // not parse when the page's text holds it.
    static const QRegularExpression expression(QStringLiteral("Failed to parse the expression \\[([^\\r\\n]*)\\]"));
    const QString page = requestedPage.startsWith(u'/') ? requestedPage : u'/' + requestedPage;
    for (const QString& text : blocks)
        if (const QRegularExpressionMatch m = expression.match(text); m.hasMatch()) {
            const QString source = pageText ? pageText(page) : QString();
            found.add(page, lineOf(source, m.captured(1)), m.captured(0));
            return found.errors;
        }
    // Any other exception of the page: the message the server gave.
    static const QRegularExpression exception(QStringLiteral("^(?:[\\w.$]+(?:Exception|Error): )+"));
    if (const QRegularExpressionMatch m = exception.match(message); m.hasMatch()) {
        const QString rest = message.mid(m.capturedEnd()).trimmed();
        found.add(page, 0, rest.isEmpty() ? message : rest);
    }
    return found.errors;
}

QString JspCompileError::describe(const QString& webRoot) const
{
    const QString place = line > 0 ? webRoot + page + u':' + QString::number(line) : webRoot + page;
    return place + QStringLiteral(": error: ") + message;
}
