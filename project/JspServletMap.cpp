/*
 * Turns a page's path into the names of its servlet, and a compiled servlet's source map into the
 * page's line map. relativePagePath gives the form that servletClassName and classFileRelativePath
 * take, and these two share one list of name parts, so class name and file path agree. For the
 * line map, readSourceDebugExtension yields raw bytes, decodeModifiedUtf8 makes them text and
 * parseSmap fills a CPreCompileJspMap from that. The steps keep no state between calls, but
 * reading the class takes the symbols lock.
 */
#include "project/JspServletMap.h"
#include "foundation/RegularFile.h"

#include "codemodel/ClassFileParser.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmXml.h"
#include "project/CPreCompileJspMap.h"

#include <QFile>
#include <QSet>

namespace JspServletMap {

namespace {

bool isIdentifierStart(QChar c)
{
    // A character outside the 16-bit range arrives as two surrogates; both are refused here, so
    // identifierOf writes two escapes for it.
    if (c.isSurrogate())
        return false;
    if (c == u'$' || c == u'_')
        return true;
    switch (c.category()) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other: case QChar::Number_Letter:
    case QChar::Symbol_Currency: case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// Adds digits and combining marks to what may start an identifier: "a1" keeps its digit, while
// "1a" first needs a leading "_".
bool isIdentifierPart(QChar c)
{
    if (isIdentifierStart(c))
        return true;
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Number_DecimalDigit: case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining:
        return true;
    default:
        return false;
    }
}

bool isJavaKeyword(const QString& word)
{
    // Built once, on the first call. The literals true, false and null are in the set too, since
    // Java allows none of them as a name.
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const char* k : {"abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
                              "continue", "default", "do", "double", "else", "enum", "extends", "final", "finally", "float",
                              "for", "goto", "if", "implements", "import", "instanceof", "int", "interface", "long", "native",
                              "new", "package", "private", "protected", "public", "return", "short", "static", "strictfp",
                              "super", "switch", "synchronized", "this", "throw", "throws", "transient", "try", "void",
                              "volatile", "while", "true", "false", "null"})
            set.insert(QString::fromLatin1(k));
        return set;
    }();
    return keywords.contains(word);
}

// One folder or file name as the server makes it a Java identifier ("." included).
QString identifierOf(const QString& name)
{
    QString out;
    out.reserve(name.size() + 8);
    // An empty name also gets "_", so the result is not empty. "1a.jsp" becomes "_1a_jsp".
    if (name.isEmpty() || !isIdentifierStart(name.front()))
        out += u'_';
    for (QChar c : name) {
        // "_" introduces an escape, so a real one has to be escaped itself: "a_b" gives "a_005fb",
        // which keeps it apart from "a.b", which gives "a_b".
        if (isIdentifierPart(c) && c != u'_') {
            out += c;
        } else if (c == u'.') {
            out += u'_';
        } else {
            out += u'_';
            // Four lower-case hex digits padded with zeros: "-" is 0x2d and gives "_002d".
            out += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    // Tested on the finished identifier, not on the raw name: a folder "new" becomes "new_", but
    // "new.jsp" is already "new_jsp" and stays so.
    if (isJavaKeyword(out))
        out += u'_';
    return out;
}

// Folders then the class name of the page, each as an identifier.
QStringList servletNameParts(const QString& relativePage)
{
    // Empty parts must go before the conversion, because identifierOf would turn the one from a
    // leading or doubled "/" into a folder "_".
    QStringList parts = relativePage.split(u'/', Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = identifierOf(p);
    return parts;
}

void logSkipped(const QString& line)
{
    AdmXml::log("Debug", 1, QStringLiteral("Line map line skipped: ") + line);
}

// Reads a number from 0 to MaxLine, blanks around it allowed. On failure value keeps what it had,
// so callers preset their defaults. Reading 64 bits first lets a number too big for int fail the
// range check instead of being cut down to a wrong one.
bool readNumber(const QString& text, int& value)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > CPreCompileJspMap::MaxLine)
        return false;
    value = int(v);
    return true;
}

} // namespace

QString relativePagePath(const QString& webRoot, const QString& pagePath)
{
    QString page = pagePath;
    page.replace(u'\\', u'/');
    QString root = webRoot;
    root.replace(u'\\', u'/');
    // The closing "/" makes the prefix end at a folder border: root "/web" must not match
    // "/web2/a.jsp".
    if (!root.isEmpty() && !root.endsWith(u'/'))
        root += u'/';
    // The comparison respects case. A page that is not below the root keeps its path, apart from
    // the leading "./" and "/" removed next.
    if (!root.isEmpty() && page.startsWith(root))
        page = page.mid(root.size());
    while (page.startsWith(QLatin1String("./")))
        page = page.mid(2);
    while (page.startsWith(u'/'))
        page = page.mid(1);
    return page;
}

QString servletClassName(const QString& relativePage)
{
    return QStringLiteral("org.apache.jsp.") + servletNameParts(relativePage).join(u'.');
}

// The path leaves out the folders of the org.apache.jsp package, which servletClassName does put
// in front.
QString classFileRelativePath(const QString& relativePage)
{
    return servletNameParts(relativePage).join(u'/') + QStringLiteral(".class");
}

// An empty result has two meanings that error tells apart: after a failed parse it holds the
// parser's reason, and for a class without the attribute it is cleared.
std::optional<QByteArray> readSourceDebugExtension(const QString& classFile, QString* error)
{
    const std::optional<QByteArray> read = RegularFile::readWhole(classFile, error);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    // Taken after the file is read, so the disk is not waited for under the lock. It is declared
    // before cls, so cls is released while the lock is still held.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef cls;
    QString reason;
    if (!parseClassFileSafely(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), cls, &reason) || !cls) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    for (int i = 0; i < cls->attributes.size(); ++i) {
        const auto* a = dynamic_cast<const AttributeInfo*>(cls->attributes.get(i).get());
        // The bytes are copied out, as the attribute's data belongs to cls, which is gone after
        // the return.
        if (a && a->name.toCString() == QLatin1String("SourceDebugExtension"))
            return QByteArray(reinterpret_cast<const char*>(a->data.data()), qsizetype(a->data.size()));
    }
    if (error)
        error->clear();
    return std::nullopt;
}

QString decodeModifiedUtf8(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b < 0x80) {
            out += QChar(b);
            ++i;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            // Overlong forms are accepted on purpose of the format: modified UTF-8 writes U+0000
            // as C0 80. An ordinary pair such as C3 A9 gives 0xE9.
            out += QChar(char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            // Each half of a surrogate pair comes as a three-byte form of its own.
            out += QChar(char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            i += 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
            // Plain UTF-8 four-byte form, which some writers use.
            const char32_t cp = char32_t(((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F));
            out += QString::fromUcs4(&cp, 1);
            i += 4;
        } else {
            // A byte that fits no form costs one replacement character and one step, so decoding
            // picks up again at the next byte.
            out += QChar::ReplacementCharacter;
            ++i;
        }
    }
    return out;
}

// Returns false before map is touched when the first line is not "SMAP". After that it returns
// true, even if some entries were skipped.
bool parseSmap(const QString& text, CPreCompileJspMap& map)
{
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("SMAP"))
        return false;
    // None covers the header lines before the first "*" line, and Other the sections passed over;
    // entries are read in Files and Lines alone.
    enum Section { None, Files, Lines, Other } section = None;
    int embedded = 0; // depth of embedded maps, which are not this page's
    int fileId = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(u'*')) {
            const QChar kind = line.size() > 1 ? line[1] : QChar();
            if (kind == u'O')
                ++embedded;
            else if (kind == u'C' && embedded > 0)
                --embedded;
            else if (kind == u'E' && embedded == 0)
                break;
            // Inside an embedded map even "*F" and "*L" count as Other, so its entries cannot mix
            // with the page's own.
            section = embedded ? Other : kind == u'F' ? Files : kind == u'L' ? Lines : Other;
            // File ids carry over between line entries but not between sections; a new one starts
            // again at file 0.
            fileId = 0;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        if (section == Files) {
            // "+ ID NAME" followed by the path on the next line, or "ID NAME" alone.
            QString entry = line.trimmed();
            QString path;
            if (entry.startsWith(u'+')) {
                entry = entry.mid(1).trimmed();
                // The path line is consumed here by moving i on, or the loop would take it for
                // another entry. A "*" line is left for the loop, since it opens a section.
                if (i + 1 < lines.size() && !lines[i + 1].startsWith(u'*'))
                    path = lines[++i].trimmed();
            }
            const qsizetype blank = entry.indexOf(u' ');
            map.AddFileInfo(blank < 0 ? entry : entry.left(blank), blank < 0 ? QString() : entry.mid(blank + 1).trimmed(), path);
        } else if (section == Lines) {
            // InputStart[#FileId][,Repeat]:OutputStart[,Increment]
            const qsizetype colon = line.indexOf(u':');
            if (colon < 0) {
                logSkipped(line);
                continue;
            }
            QString input = line.left(colon);
            const QString output = line.mid(colon + 1);
            int repeat = 1, increment = 1, inputStart = 0, outputStart = 0;
            bool ok = true;
            const qsizetype comma = input.indexOf(u',');
            if (comma >= 0) {
                // The repeat count is cut off before "#" is looked for: "10#0,3" leaves "10#0",
                // and the id is then all that follows "#".
                ok = ok && readNumber(input.mid(comma + 1), repeat);
                input = input.left(comma);
            }
            const qsizetype hash = input.indexOf(u'#');
            if (hash >= 0) {
                int id = 0;
                ok = ok && readNumber(input.mid(hash + 1), id);
                // The id stays in force for later entries that name none: after "5#1:40", an entry
                // "6:41" belongs to file 1 as well.
                if (ok)
                    fileId = id;
                input = input.left(hash);
            }
            ok = ok && readNumber(input, inputStart);
            const qsizetype outComma = output.indexOf(u',');
            ok = ok && readNumber(outComma < 0 ? output : output.left(outComma), outputStart);
            if (outComma >= 0)
                ok = ok && readNumber(output.mid(outComma + 1), increment);
            if (!ok) {
                logSkipped(line);
                continue;
            }
            if (fileId == 0)
                map.AddLineRange(outputStart, repeat, inputStart, increment);
        }
    }
    return true;
}

} // namespace JspServletMap
