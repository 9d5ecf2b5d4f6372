#include "project/JavaSourceDeclarations.h"
#include "foundation/RegularFile.h"

#include <QFile>

namespace {

// The largest source that is read: the compiler itself gives up long before.
constexpr qint64 kMaxSourceBytes = 16 * 1024 * 1024;

bool isWordByte(char c)
{
    const uchar u = uchar(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '$' || u >= 0x80;
}

// The tokens of a text that matter here: words, and single characters of punctuation;
// comments, white space and literals give none.
class Tokens {
public:
    explicit Tokens(const QByteArray& text) : m_text(text)
    {
        // A byte-order mark is no part of the text.
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
    }

    // The next token: a word, or one character; empty at the end.
    QByteArray next()
    {
        const qsizetype n = m_text.size();
        for (;;) {
            if (m_at >= n)
                return QByteArray();
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                ++m_at;
            } else if (c == '/' && m_at + 1 < n && m_text[m_at + 1] == '/') {
                const qsizetype end = m_text.indexOf('\n', m_at);
                m_at = end < 0 ? n : end + 1;
            } else if (c == '/' && m_at + 1 < n && m_text[m_at + 1] == '*') {
                const qsizetype end = m_text.indexOf("*/", m_at + 2);
                m_at = end < 0 ? n : end + 2;
            } else if (m_text.mid(m_at, 3) == "\"\"\"") {
                skipQuoted("\"\"\"", 3);
            } else if (c == '"' || c == '\'') {
                skipQuoted(QByteArray(1, c), 1);
            } else if (isWordByte(c)) {
                const qsizetype start = m_at;
                while (m_at < n && isWordByte(m_text[m_at]))
                    ++m_at;
                return m_text.mid(start, m_at - start);
            } else {
                ++m_at;
                return QByteArray(1, c);
            }
        }
    }

private:
    // Past a literal that ends with its closing quote; a backslash escapes the next byte.
    // A plain literal ends at its line's end when it is not closed.
    void skipQuoted(const QByteArray& quote, int length)
    {
        const qsizetype n = m_text.size();
        m_at += length;
        while (m_at < n) {
            const char c = m_text[m_at];
            if (c == '\\') {
                m_at += 2;
            } else if (m_text.mid(m_at, length) == quote) {
                m_at += length;
                return;
            } else if (c == '\n' && length == 1) {
                return;
            } else {
                ++m_at;
            }
        }
    }

    const QByteArray m_text;
    qsizetype m_at = 0;
};

bool isTypeKeyword(const QByteArray& word)
{
    return word == "class" || word == "interface" || word == "enum" || word == "record";
}

} // namespace

JavaSourceDeclarations JavaSourceDeclarations::read(const QString& path)
{
    RegularFile file;
    if (!file.open(path, -1))
        return JavaSourceDeclarations();
    QByteArray text(kMaxSourceBytes, Qt::Uninitialized);
    qint64 done = 0;
    while (done < kMaxSourceBytes) {
        const qint64 got = file.read(text.data() + done, kMaxSourceBytes - done);
        if (got <= 0)
            break;
        done += got;
    }
    text.truncate(done);
    return fromText(text);
}

JavaSourceDeclarations JavaSourceDeclarations::fromText(const QByteArray& text)
{
    JavaSourceDeclarations result;
    Tokens tokens(text);
    int depth = 0;
    bool first = true;
    QByteArray before;
    for (QByteArray token = tokens.next(); !token.isEmpty(); before = token, token = tokens.next()) {
        if (token == "{") {
            ++depth;
        } else if (token == "}") {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0 && first && token == "package") {
            QString name;
            for (token = tokens.next(); !token.isEmpty() && token != ";"; token = tokens.next())
                name += QString::fromUtf8(token);
            result.m_package = name;
        } else if (depth == 0 && isTypeKeyword(token) && before != ".") {
            const QByteArray name = tokens.next();
            if (!name.isEmpty() && isWordByte(name[0]) && !result.m_types.contains(QString::fromUtf8(name)))
                result.m_types.append(QString::fromUtf8(name));
        }
        first = false;
    }
    return result;
}
