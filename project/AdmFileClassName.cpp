// The Java half of a file's class name for the debugger: the package declaration and the
// first top-level type, read from the text with comments, strings and nested blocks skipped.
#include "project/AdmFile.h"
#include "foundation/RegularFile.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The text with comments, string and character literals blanked (line ends kept).
QString codeOnly(const QString& text)
{
    // Each blanked character becomes exactly one space and line ends stay, so offsets and line
    // counts in the result match the original text.
    QString out = text;
    enum { Code, Line, Block, Str, Chr } mode = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (mode) {
        case Code:
            if (c == u'/' && next == u'/') { mode = Line; out[i] = u' '; }
            else if (c == u'/' && next == u'*') { mode = Block; out[i] = u' '; out[++i] = u' '; }
            else if (c == u'"') mode = Str;
            else if (c == u'\'') mode = Chr;
            break;
        case Line:
            if (c == u'\n') mode = Code; else out[i] = u' ';
            break;
        case Block:
            if (c == u'*' && next == u'/') { out[i] = u' '; out[++i] = u' '; mode = Code; }
            else if (c != u'\n') out[i] = u' ';
            break;
        case Str:
        case Chr:
            // A backslash is blanked together with the character after it, so an escaped quote
            // does not end the literal. A line end after the backslash is left for the next round,
            // where it closes an unfinished literal.
            if (c == u'\\') { out[i] = u' '; if (i + 1 < out.size() && out[i + 1] != u'\n') out[++i] = u' '; }
            else if ((mode == Str && c == u'"') || (mode == Chr && c == u'\'')) mode = Code;
            else if (c == u'\n') mode = Code;
            else out[i] = u' ';
            break;
        }
    }
    return out;
}

} // namespace

// Walks the text once and counts braces; a type is top-level when its "{" is met at depth 0, and
// its name is searched in the text since the last top-level ";" or "}".
QString AdmFile::qualifiedClassNameOf(const QString& javaText, int line)
{
    const QString code = codeOnly(javaText);
    static const QRegularExpression packageRe(QStringLiteral("\\bpackage\\s+([\\w.\\s]+?)\\s*;"));
    // The keyword must follow white space, ";", "}" or the start of the text, so "Main.class" does
    // not pass for a declaration.
    static const QRegularExpression typeRe(
        QStringLiteral("(?:^|[\\s;}])(?:@\\s*interface|class|interface|enum|record)\\s+([A-Za-z_$][\\w$]*)"));
    // The top-level types with the lines their bodies span.
    struct TopType { QString name; int first; int last; };
    // A last line of -1 marks a body whose closing brace has not been met yet.
    QList<TopType> types;
    QString package;
    int depth = 0;
    int lineNo = 1;
    qsizetype headStart = 0; // where the text before the next top-level body starts
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\n') {
            ++lineNo;
        } else if (c == u'{') {
            if (depth == 0) {
                const QString head = code.mid(headStart, i - headStart);
                if (package.isEmpty()) {
                    if (const auto m = packageRe.match(head); m.hasMatch())
                        package = m.captured(1).remove(QRegularExpression(QStringLiteral("\\s")));
                }
                // The last match wins, the one nearest to the brace. The name stays empty for a
                // brace that opens no type, such as the one in "@Names({1}) class Main {"; the
                // real head then starts after that inner "}".
                QString name;
                for (auto it = typeRe.globalMatch(head); it.hasNext();)
                    name = it.next().captured(1);
                // The declaration starts at the head's first non-blank character.
                qsizetype lead = 0;
                while (lead < head.size() && head[lead].isSpace())
                    ++lead;
                const int first = lineNo - int(head.mid(lead).count(u'\n'));
                types.append({name, first, -1});
            }
            ++depth;
        } else if (c == u'}') {
            // A surplus "}" keeps the depth at 0, so the types after it still count as top-level.
            depth = qMax(0, depth - 1);
            if (depth == 0) {
                if (!types.isEmpty() && types.last().last < 0)
                    types.last().last = lineNo;
                headStart = i + 1;
            }
        } else if (c == u';' && depth == 0) {
            if (package.isEmpty()) {
                if (const auto m = packageRe.match(code.mid(headStart, i + 1 - headStart)); m.hasMatch())
                    package = m.captured(1).remove(QRegularExpression(QStringLiteral("\\s")));
            }
            // Moving the start past each statement keeps imports out of the next type's head.
            headStart = i + 1;
        }
    }
    QString name;
    for (const TopType& t : types) {
        if (t.name.isEmpty())
            continue;
        if (name.isEmpty())
            name = t.name; // the first type, unless the line lies in another
        if (line > 0 && line >= t.first && (t.last < 0 || line <= t.last)) {
            name = t.name;
            break;
        }
    }
    if (name.isEmpty())
        return QString();
    return package.isEmpty() ? name : package + u'.' + name;
}

QString AdmFile::getQualifiedClassName(int line) const
{
    // The text comes from the file, not from an open editor; a failed read gives an empty name.
    const std::optional<QByteArray> bytes = RegularFile::readWhole(getPath());
    if (!bytes)
        return QString();
    return qualifiedClassNameOf(QString::fromUtf8(*bytes), line);
}
