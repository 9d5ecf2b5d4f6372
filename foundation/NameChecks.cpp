/*
 * Checks identifiers and file extensions, computes tab-aware columns and sorts strings. The
 * keyword and file-type checks consult the one registered source, held in an atomic pointer shared
 * by the whole process; the other functions depend on their arguments alone.
 */
#include "foundation/NameChecks.h"


#include <algorithm>
#include <atomic>

namespace {

std::atomic<NameCheckSource*> g_source{nullptr};

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

void setNameCheckSource(NameCheckSource* source)
{
    g_source.store(source);
}

QString defaultJavaKeywords()
{
    return QStringLiteral(
        "abstract assert boolean break byte case catch char class const continue default do "
        "double else enum extends false final finally float for goto if implements import "
        "instanceof int interface long native new null package private protected public return "
        "short static strictfp super switch synchronized this throw throws transient true try "
        "void volatile while");
}

bool IsValidJavaIdentifier(const QByteArray& utf8Name, const QString& keywordList)
{
    const QString name = QString::fromUtf8(utf8Name);
    if (name.contains(QLatin1Char(' ')))
        return false;
    const QStringList keywords = keywordList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (keywords.contains(name, Qt::CaseSensitive))
        return false;
    for (qsizetype i = 0; i < utf8Name.size(); ++i) {
        const char c = utf8Name.at(i);
        // Works on bytes, so a letter outside ASCII is refused, its UTF-8 bytes all being above
        // 127. Digits need i > 0: "a1" passes, "1a" does not.
        const bool allowed = isAsciiLetter(c) || c == '_' || c == '$' || (i > 0 && c >= '0' && c <= '9');
        if (!allowed)
            return false;
    }
    return true;
}

bool IsValidJavaIdentifier(const QByteArray& utf8Name)
{
    // Loaded once, so the null test and the call see the same pointer even if another thread
    // registers a new source in between.
    const NameCheckSource* source = g_source.load();
    return IsValidJavaIdentifier(utf8Name, source ? source->javaKeywords() : defaultJavaKeywords());
}

bool IsKnownFileType(const QString& extension)
{
    const NameCheckSource* source = g_source.load();
    return source && source->isKnownExtension(extension.toLower());
}

bool IsParsedSourceFile(const QString& extension, bool includeMarkupAndScript)
{
    const QString ext = extension.toLower();
    if (ext == QLatin1String(".java") || ext == QLatin1String(".jsp") || ext == QLatin1String(".html")
        || ext == QLatin1String(".htm"))
        return true;
    return includeMarkupAndScript && (ext == QLatin1String(".xml") || ext == QLatin1String(".js"));
}

int GetVisualColumn(const QString& text)
{
    int column = 0;
    // A tab moves to the next multiple of 8, always by at least one column. For "ab\tc" the column
    // goes 1, 2, then 2 - 2 + 8 = 8, then 9; a tab at column 8 leads to 16.
    for (const QChar c : text)
        column = c == QLatin1Char('\t') ? column - column % 8 + 8 : column + 1;
    return column;
}

void SortStringArray(QStringList& strings)
{
    // Not a dictionary order: "Z" sorts before "a".
    std::sort(strings.begin(), strings.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
}
