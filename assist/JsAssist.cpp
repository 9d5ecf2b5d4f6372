/*
 * Reads JavaScript text around a position, byte by byte through the CompletionHost, and collects
 * the names a list can offer. The expression reader walks left from the position to find where a
 * member chain starts, then rewrites its brackets into a form that can be evaluated. The
 * collecting functions return a collection that the caller must delete. Nothing here keeps state
 * between calls.
 */
#include "assist/JsAssist.h"

#include "assist/CompletionHost.h"
#include "assist/GettersAndSetters.h"
#include "parsers/web/HtmlEventAttributes.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace JsAssist {

namespace {

// Bytes from 0x80 up count as part of a name, which keeps multi-byte UTF-8 letters whole. A
// negative value is not a name byte.
bool isIdentifierByte(int c)
{
    return c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

QByteArray bytesBetween(CompletionHost& host, int from, int to, bool directCall)
{
    QByteArray bytes;
    bytes.reserve(std::max(0, to - from));
    for (int p = from; p < to; ++p)
        bytes += char(host.charAt(p, directCall));
    return bytes;
}

// The identifier a bracketed index names when it is a quoted name ("b" or 'b'); empty otherwise.
QByteArray quotedName(const QByteArray& inside)
{
    const QByteArray t = inside.trimmed();
    // Two quotes and at least one character are needed, so an empty quoted index names nothing.
    if (t.size() < 3)
        return {};
    const char quote = t.front();
    if ((quote != '"' && quote != '\'') || t.back() != quote)
        return {};
    const QByteArray name = t.mid(1, t.size() - 2).trimmed();
    // A key such as my-key could not be written after a dot, so it counts as unnamed and its
    // brackets are simply cut out.
    return GettersAndSetters::isJavaIdentifier(QString::fromUtf8(name)) ? name : QByteArray();
}

} // namespace

// Works in two passes: the walk to the left only moves start and records the brackets, and the
// text is rewritten afterwards. For a.b(x).c. the walk records the pair at 3 to 5 as a call and
// stops before 0; replacing those three bytes with () gives a.b().c. as the result.
bool extractJsExpressionBeforeCaret(CompletionHost& host, int position, bool directCall, QString& text)
{
    enum class Right { Nothing, Identifier, Other };
    struct Bracketed {
        int open;
        int close;
        bool call; // the arguments of a call: "f(x)" reads as "f()", the call's result
    };
    std::vector<Bracketed> ranges;
    int start = position;
    Right right = Right::Nothing;
    bool blanks = false;
    int p = position - 1;
    while (p >= 0) {
        const int c = host.charAt(p, directCall);
        if (c == ' ' || c == '\t') {
            blanks = true;
            --p;
            continue;
        }
        if (c == ')' || c == ']') {
            const int partner = host.braceMatch(p, directCall);
            if (partner < 0 || partner > p)
                return false;
            int before = partner - 1;
            while (before >= 0 && (host.charAt(before, directCall) == ' ' || host.charAt(before, directCall) == '\t'))
                --before;
            const int callee = before >= 0 ? host.charAt(before, directCall) : 0;
            // Round brackets are a call only when a name or another closing bracket stands before
            // them. Otherwise they group, as in (x).y, and are cut with their contents.
            const bool call = c == ')' && (isIdentifierByte(callee) || callee == ')' || callee == ']');
            // Blanks between a callee and its arguments go with them.
            ranges.push_back({ call ? before + 1 : partner, p, call });
            start = partner;
            // Jumps over the whole bracketed part, so brackets nested inside it are never recorded
            // and the ranges cannot overlap.
            p = partner - 1;
            right = Right::Other;
            blanks = false;
            continue;
        }
        if (isIdentifierByte(c)) {
            int q = p;
            while (q >= 0 && isIdentifierByte(host.charAt(q, directCall)))
                --q;
            // Two names with only blanks between: the expression starts at the right one,
            // unless the left one is the keyword that makes a constructor call.
            if (blanks && right == Right::Identifier && bytesBetween(host, q + 1, p + 1, directCall) != "new")
                break;
            start = q + 1;
            p = q;
            right = Right::Identifier;
            blanks = false;
            continue;
        }
        if (c == '.') {
            start = p;
            right = Right::Other;
            blanks = false;
            --p;
            continue;
        }
        break;
    }
    QByteArray expression = bytesBetween(host, start, position, directCall);
    // The ranges were found right to left, so cutting them in that order keeps the offsets of
    // the ones still to cut.
    for (const Bracketed& r : ranges) {
        const int from = r.open - start;
        const int length = r.close - r.open + 1;
        if (r.call) {
            expression.replace(from, length, "()");
            continue;
        }
        const bool index = expression.at(r.close - start) == ']';
        const QByteArray name = index ? quotedName(expression.mid(from + 1, length - 2)) : QByteArray();
        // So a[0].c becomes a.c, and a["b"].c becomes a.b.c.
        expression.replace(from, length, name.isEmpty() ? QByteArray() : "." + name);
    }
    text = QString::fromUtf8(expression).trimmed();
    return true;
}

// A null type gets a fresh collection instead, so the caller can take ownership in either case.
JsCollection* collectJsTypeMembers(JsClass* type)
{
    return type ? type->getAllMembers() : newJsCollection(false);
}

JsCollection* collectJsScopeIdentifiers(JsClass* scope)
{
    return scope ? scope->getScopeChainMembers() : newJsCollection(false);
}

void sortUnique(JsCollection& collection)
{
    collection.sort();
}

bool isEventAttribute(const QString& name)
{
    return HtmlEventAttributes::isEventAttribute(name.trimmed().toStdString());
}

QString handlerElementTypeName(const QString& tagName)
{
    static const struct
    {
        const char* tag;
        const char* type;
    } elementTypes[] = {
        {"a", "HTMLAnchorElement"},
        {"input", "HTMLInputElement"},
        {"form", "HTMLFormElement"},
        {"body", "HTMLBodyElement"},
    };
    // Trimming and lower-casing let INPUT match input; a tag that is not in the table falls back
    // to HTMLElement.
    const QString tag = tagName.trimmed().toLower();
    for (const auto& e : elementTypes)
        if (tag == QLatin1String(e.tag))
            return QLatin1String(e.type);
    return QStringLiteral("HTMLElement");
}

// Returns position unchanged when no name byte stands there. In a.bcd( any position from 2 to 4
// gives 5. The loop has no bound of its own: it relies on charAt giving a non-name value past the
// end of the text.
int wordEndAt(CompletionHost& host, int position, bool directCall)
{
    int p = position;
    while (isIdentifierByte(host.charAt(p, directCall)))
        ++p;
    return p;
}

} // namespace JsAssist
