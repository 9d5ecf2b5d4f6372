/*
 * Turns compiler output into messages and finds where a line of output leads. The parser is a
 * state machine fed by whole lines: parse buffers text and passes each finished line to takeLine,
 * which opens, extends or closes the current message, and complete hands it over. finish must
 * follow the last parse, or a message still waiting for its caret line is lost. The free functions
 * below keep no state and work on lines already collected, so they test the header form again for
 * themselves.
 */
#include "rundebug/process/CompilerMessageParser.h"

#include "foundation/NameChecks.h"

#include <QRegularExpression>

namespace {

const QLatin1String JavaColon(".java:");

bool startsWithNoCase(const QString& text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// "path.java:12: description": file, line text and description; the line text must be a
// number so that a source excerpt that merely mentions ".java:" is not taken for one.
bool splitHeader(const QString& line, CompilerMessage& message)
{
    // In "src/A.java:12: error: x" the match is at 5, the number starts at 11 and its colon is at
    // 13. That gives the file "src/A.java" and the line text "12".
    const qsizetype at = line.indexOf(JavaColon);
    if (at <= 0)
        return false;
    const qsizetype numberStart = at + JavaColon.size();
    const qsizetype colon = line.indexOf(QLatin1Char(':'), numberStart);
    // Covers both a missing colon (-1) and an empty number, as in "A.java::".
    if (colon <= numberStart)
        return false;
    bool numeric = false;
    const int number = line.mid(numberStart, colon - numberStart).toInt(&numeric);
    if (!numeric || number <= 0)
        return false;
    message.file = line.left(numberStart - 1);
    message.lineText = line.mid(numberStart, colon - numberStart);
    message.line = number;
    message.description = line.mid(colon + 1).trimmed();
    return true;
}

bool isIndented(const QString& line)
{
    return !line.isEmpty() && (line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t'));
}

} // namespace

bool IsCompilerCaretLine(const QString& line)
{
    return line.trimmed() == QLatin1String("^");
}

QList<CompilerMessage> CompilerMessageParser::parse(const QString& text)
{
    QList<CompilerMessage> done;
    m_pending += text;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_pending.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            break;
        takeLine(m_pending.mid(start, end - start), done);
        start = end + 1;
    }
    // Keeps the unfinished tail for the next call: after "ab\ncd" the line "ab" has been taken and
    // "cd" waits.
    m_pending.remove(0, start);
    return done;
}

QList<CompilerMessage> CompilerMessageParser::finish()
{
    QList<CompilerMessage> done;
    // A last line without a line feed still counts. It may close the open message or start a new
    // one, so the state is checked only afterwards.
    if (!m_pending.isEmpty())
        takeLine(m_pending, done);
    m_pending.clear();
    if (m_state != State::Idle)
        complete(done);
    return done;
}

void CompilerMessageParser::clear()
{
    m_pending.clear();
    m_state = State::Idle;
    m_current = CompilerMessage();
}

void CompilerMessageParser::complete(QList<CompilerMessage>& done)
{
    // Judged once the description is whole, though only its beginning matters. The reset to Idle
    // below lets takeLine go on to read the same line as a possible new header.
    m_current.isWarning = startsWithNoCase(m_current.description, QLatin1String("warning"));
    done.append(m_current);
    m_current = CompilerMessage();
    m_state = State::Idle;
}

// In the switch, a return means the line was used up, while a break lets it go on to the header
// test below. The line is a copy, so the carriage return of a CRLF ending can be cut off.
void CompilerMessageParser::takeLine(QString line, QList<CompilerMessage>& done)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    switch (m_state) {
    case State::AfterHeader:
    case State::AfterExcerpt:
        if (IsCompilerCaretLine(line)) {
            // The caret itself is included, so "    ^" gives column 5 and a tab followed by "^"
            // gives column 9.
            const QString caret = line.left(line.indexOf(QLatin1Char('^')) + 1);
            m_current.column = GetVisualColumn(caret);
            m_current.tabInCaretLine = line.contains(QLatin1Char('\t'));
            complete(done);
            return;
        }
        if (m_state == State::AfterHeader) {
            // Any line other than a caret line is taken as the excerpt, so source text that
            // happens to look like a header does not open a message.
            m_state = State::AfterExcerpt;  // the source line the caret points into
            return;
        }
        complete(done);  // a message without caret line: keep it, then read this line afresh
        break;
    case State::Unlocated:
        // An empty line does not count as indented and therefore ends the message.
        if (isIndented(line)) {
            m_current.description += QLatin1Char('\n') + line.trimmed();
            return;
        }
        complete(done);
        break;
    case State::Idle:
        break;
    }

    CompilerMessage message;
    // Filled in a local, so m_current changes only when the line really is a header. Lines that
    // match neither form, such as "2 errors", are dropped.
    if (splitHeader(line, message)) {
        m_current = message;
        m_state = State::AfterHeader;
    } else if (startsWithNoCase(line, QLatin1String("error:")) || startsWithNoCase(line, QLatin1String("warning:"))) {
        m_current = CompilerMessage();
        m_current.description = line.trimmed();
        m_state = State::Unlocated;
    }
}

// The outputs are written only on success, and either may be null.
bool MatchCompilerMessageLine(const QString& line, bool antPrefixed, QString* file, int* lineNumber)
{
    const qsizetype at = line.indexOf(JavaColon);
    if (at < 0)
        return false;
    const qsizetype numberStart = at + JavaColon.size();
    if (numberStart >= line.size())
        return false;
    const qsizetype colon = line.indexOf(QLatin1Char(':'), numberStart);
    if (colon < 0)
        return false;
    bool numeric = false;
    const int number = line.mid(numberStart, colon - numberStart).toInt(&numeric);
    if (!numeric || number <= 0)
        return false;
    QString path = line.left(numberStart - 1);
    if (antPrefixed) {
        const qsizetype bracket = path.indexOf(QLatin1Char(']'));
        // "[javac] src/A.java" becomes "src/A.java"; a path without a bracket stays as it is.
        if (bracket >= 0)
            path = path.mid(bracket + 1).trimmed();
    }
    if (file)
        *file = path;
    if (lineNumber)
        *lineNumber = number;
    return true;
}

std::optional<CompilerJump> FindCompilerJump(const QStringList& lines, int index, bool antPrefixed)
{
    if (index < 0 || index >= lines.size())
        return std::nullopt;
    CompilerJump jump;
    if (!MatchCompilerMessageLine(lines.at(index), antPrefixed, &jump.file, &jump.line))
        return std::nullopt;
    const int lookAhead = antPrefixed ? 4 : 7;
    for (int i = index + 1; i < lines.size() && i <= index + lookAhead; ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (antPrefixed) {
            // Ant writes "[task] " before the compiler's own line; the blank after the
            // bracket is Ant's, so it must not move the caret.
            const qsizetype bracket = line.indexOf(QLatin1Char(']'));
            if (bracket >= 0) {
                line = line.mid(bracket + 1);
                // Only one blank goes: "[javac]     ^" has five after the bracket, and the four
                // left put the caret at 0-based column 4.
                if (line.startsWith(QLatin1Char(' ')))
                    line.remove(0, 1);
            }
        }
        // Tested before the caret so that a message without a caret line does not borrow the
        // column of the next one.
        if (MatchCompilerMessageLine(line, antPrefixed))
            break;
        if (IsCompilerCaretLine(line)) {
            // GetVisualColumn counts from 1 and the jump from 0, hence the subtraction.
            jump.column = GetVisualColumn(line.left(line.indexOf(QLatin1Char('^')) + 1)) - 1;
            break;
        }
    }
    return jump;
}

std::optional<CompilerJump> FindServerMessageJump(const QStringList& lines, int index)
{
    if (std::optional<CompilerJump> java = FindCompilerJump(lines, index, false))
        return java;
    // Repeated here because the call above also returns nothing for an index out of range.
    if (index < 0 || index >= lines.size())
        return std::nullopt;
    // A report without a line opens the page at its start.
    static const QRegularExpression page(QStringLiteral("^(/[^:\\r\\n]+)(?::(\\d+))?: (?:error|warning): "));
    const QRegularExpressionMatch m = page.match(lines.at(index));
    if (!m.hasMatch())
        return std::nullopt;
    const int line = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
    if (line <= 0)
        return std::nullopt;
    return CompilerJump{m.captured(1), line, -1};
}
