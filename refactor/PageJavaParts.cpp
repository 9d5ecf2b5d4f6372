/*
 * Gives access to the Java inside JSP pages and tag files. pagesOf lists the pages below a
 * project's web root, javaText blanks out what is not Java, and classNamePlaces finds where import
 * attributes and bean tags name a class. The last two complement each other: directives and bean
 * tags come out blank in javaText, so class names in them are found only by classNamePlaces. Both
 * work on the raw bytes of a page and keep no state between calls.
 */
#include "refactor/PageJavaParts.h"

#include "codemodel/PackageManager.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

const char* const PageSuffixes[] = {".jsp", ".jspf", ".tag", ".tagf"};

// The opening and closing texts of the page's Java parts.
struct JavaPart
{
    QByteArray open;
    QByteArray close;
};
// The first match is taken, so the longer openings must stand before "<%", which would match them
// too and leave the '!' or '=' in the Java text.
const JavaPart JavaParts[] = {{"<%!", "%>"},
                              {"<%=", "%>"},
                              {"<%", "%>"},
                              {"<jsp:declaration>", "</jsp:declaration>"},
                              {"<jsp:expression>", "</jsp:expression>"},
                              {"<jsp:scriptlet>", "</jsp:scriptlet>"}};

// Attributes whose values name classes: of a page or tag directive, and of a bean tag.
const char* const ImportAttributes[] = {"import"};
const char* const BeanAttributes[] = {"class", "type", "beanName"};

// The line and column (a tab jumping to the next multiple of tabWidth) of the byte at.
PageJavaParts::Position positionAt(const QByteArray& text, qsizetype at, int tabWidth)
{
    // At 0 there is nothing before the position, and a start of -1 would make lastIndexOf search
    // from the end of the text. Without an earlier newline the result is 0.
    const qsizetype lineStart = at > 0 ? text.lastIndexOf('\n', at - 1) + 1 : 0;
    int column = 0;
    // With a tabWidth of 8, a tab at column 2 leads to 8 and the next character to 9. The returned
    // line and column both count from 1.
    for (qsizetype i = lineStart; i < at; ++i)
        column = text.at(i) == '\t' && tabWidth > 0 ? (column / tabWidth + 1) * tabWidth : column + 1;
    return {int(text.left(at).count('\n')) + 1, column + 1};
}

// Bytes of 0x80 and above count as name characters, so a letter written as several UTF-8 bytes is
// not taken for the end of a name.
bool isNameChar(char c)
{
    return c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80);
}

// The value of the attribute in the tag text from..to (quotes left out): start and length.
std::vector<std::pair<qsizetype, qsizetype>> attributeValues(const QByteArray& page, qsizetype from, qsizetype to, const char* name)
{
    std::vector<std::pair<qsizetype, qsizetype>> values;
    const QByteArray wanted(name);
    for (qsizetype at = page.indexOf(wanted, from); at >= 0 && at < to; at = page.indexOf(wanted, at + 1)) {
        // The match is the tail of a longer name, as class is in subclass.
        if (at > 0 && isNameChar(page.at(at - 1)))
            continue;
        qsizetype i = at + wanted.size();
        while (i < to && (page.at(i) == ' ' || page.at(i) == '\t' || page.at(i) == '\r' || page.at(i) == '\n'))
            ++i;
        if (i >= to || page.at(i) != '=')
            continue;
        ++i;
        while (i < to && (page.at(i) == ' ' || page.at(i) == '\t' || page.at(i) == '\r' || page.at(i) == '\n'))
            ++i;
        if (i >= to || (page.at(i) != '"' && page.at(i) != '\''))
            continue;
        // The value ends at the same kind of quote that opened it, so the other kind may occur
        // inside.
        const qsizetype end = page.indexOf(page.at(i), i + 1);
        if (end < 0 || end > to)
            continue;
        values.emplace_back(i + 1, end - i - 1);
    }
    return values;
}

} // namespace

bool PageJavaParts::isPage(const QString& path)
{
    return std::any_of(std::begin(PageSuffixes), std::end(PageSuffixes),
                       [&path](const char* suffix) { return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive); });
}

QStringList PageJavaParts::pagesOf(PackageManager* scope)
{
    PackageManagerOwner* owner = scope ? scope->getOwner() : nullptr;
    // Without a web project and a known root there is nothing to search, so the list is empty.
    if (!owner || !owner->isWebProject() || owner->getWebRoot().isEmpty())
        return {};
    QStringList pages;
    QDirIterator it(owner->getWebRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Leaves out what lies under a directory starting with a dot. Only the part below the web
        // root is tested, so a root that itself lies in such a directory still yields its pages.
        if (isPage(path) && !path.mid(owner->getWebRoot().size()).contains(QLatin1String("/.")))
            pages << path;
    }
    // The directory iterator promises no order; sorting makes the result repeatable.
    pages.sort();
    return pages;
}

QByteArray PageJavaParts::javaText(const QByteArray& page)
{
    // The result has the length of the page and keeps its line breaks, so a byte offset or line
    // found in it holds for the page as well.
    QByteArray text(page.size(), ' ');
    for (qsizetype i = 0; i < page.size(); ++i)
        if (page.at(i) == '\n' || page.at(i) == '\r')
            text[i] = page.at(i);
    qsizetype at = 0;
    while (at < page.size()) {
        const qsizetype open = page.indexOf('<', at);
        if (open < 0)
            break;
        // Comments and directives also begin with "<%" and must be handled before the parts below,
        // or they would be copied as scriptlets.
        if (page.mid(open, 4) == "<%--") { // a comment
            const qsizetype end = page.indexOf("--%>", open + 4);
            at = end < 0 ? page.size() : end + 4;
            continue;
        }
        if (page.mid(open, 3) == "<%@") { // a directive
            const qsizetype end = page.indexOf("%>", open + 3);
            at = end < 0 ? page.size() : end + 2;
            continue;
        }
        const JavaPart* part = std::find_if(std::begin(JavaParts), std::end(JavaParts),
                                            [&page, open](const JavaPart& p) { return page.mid(open, p.open.size()) == p.open; });
        if (part == std::end(JavaParts)) {
            at = open + 1;
            continue;
        }
        const qsizetype start = open + part->open.size();
        qsizetype end = page.indexOf(part->close, start);
        // An unclosed part runs to the end of the page; the next start then lies past the end and
        // the loop stops.
        if (end < 0)
            end = page.size();
        for (qsizetype i = start; i < end; ++i)
            text[i] = page.at(i);
        at = end + part->close.size();
    }
    return text;
}

std::vector<PageJavaParts::Position> PageJavaParts::classNamePlaces(const QByteArray& page, const QByteArray& qualifiedName, int tabWidth)
{
    std::vector<Position> places;
    // Offset of the simple name: 4 for a.b.C, and 0 for a name without a dot.
    const qsizetype simple = qualifiedName.lastIndexOf('.') + 1;
    const auto take = [&](qsizetype start, qsizetype length) {
        // Each entry of the list, without blanks, is the class or starts with it and a dot.
        for (qsizetype i = start; i < start + length;) {
            qsizetype end = page.indexOf(',', i);
            if (end < 0 || end > start + length)
                end = start + length;
            qsizetype first = i;
            while (first < end && (page.at(first) == ' ' || page.at(first) == '\t' || page.at(first) == '\r' || page.at(first) == '\n'))
                ++first;
            const QByteArray entry = page.mid(first, end - first).trimmed();
            // For a.b.C this accepts a.b.C and a.b.C.D but not a.b.CD. The place recorded is that
            // of the simple name, not of the package before it.
            if (entry.startsWith(qualifiedName) && (entry.size() == qualifiedName.size() || entry.at(qualifiedName.size()) == '.'))
                places.push_back(positionAt(page, first + simple, tabWidth));
            i = end + 1;
        }
    };
    for (qsizetype open = page.indexOf("<%@"); open >= 0; open = page.indexOf("<%@", open + 3)) {
        // Attributes are looked for up to the end of the directive, or of the page when it is not
        // closed.
        qsizetype end = page.indexOf("%>", open + 3);
        if (end < 0)
            end = page.size();
        for (const char* name : ImportAttributes)
            for (const auto& [start, length] : attributeValues(page, open + 3, end, name))
                take(start, length);
    }
    for (qsizetype open = page.indexOf("<jsp:useBean"); open >= 0; open = page.indexOf("<jsp:useBean", open + 1)) {
        qsizetype end = page.indexOf('>', open);
        if (end < 0)
            end = page.size();
        for (const char* name : BeanAttributes)
            for (const auto& [start, length] : attributeValues(page, open, end, name))
                take(start, length);
    }
    // Places were gathered by kind of tag and by attribute, so they need sorting to come out in
    // page order.
    std::sort(places.begin(), places.end());
    return places;
}
