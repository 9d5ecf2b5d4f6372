/*
 * Turns a started reference search into a list of places, orders them, and reads the source line
 * for each. The steps build on one another: collect drains the search, sortLocations brings the
 * places of one file together, and readHits relies on that grouping to fetch a file's lines just
 * once. Reading goes through a LineSource, for which readFileLines is the version that uses the
 * disk.
 */
#include "refactor/ReferenceLocations.h"
#include "foundation/RegularFile.h"

#include "refactor/AstQueries.h"

#include "analysis/SourceFileInfo.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/SymbolSearch.h"
#include "parsers/java/TNode.h"

#include <QFile>

#include <algorithm>

namespace ReferenceLocations {

namespace {

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

} // namespace

std::vector<ReferenceLocation> collect(ReferenceSearch& search, ReferenceProgress* progress, const Clock& clock)
{
    std::vector<ReferenceLocation> locations;
    int64_t base = clock ? clock() : 0;
    bool shown = false;
    while (search.hasCurrent()) {
        TNode* node = asTNode(search.current());
        SourceFileInfo* file = sourceFileOfNode(node);
        if (node && file)
            locations.push_back({textOf(file->filePath), node->getLine(), node->getColumn()});
        // Time is looked at once per match, not per candidate. With base 0, a match at 1600 ms
        // opens the dialog and moves base there; the next percentage then waits for a match after
        // 2100 ms. Without a clock no progress is shown.
        if (progress && clock) {
            const int64_t now = clock();
            if (!shown && now - base > ProgressDelayMs) {
                progress->show(ProgressTitle);
                shown = true;
                base = now;
            } else if (shown && now - base > ProgressStepMs) {
                progress->setPercent(int(search.progress() * 100));
                base = now;
            }
        }
        // advance must come first: nextMatch tests the current node before moving, so alone it
        // would stay on the same match forever.
        search.advance();
        search.nextMatch();
    }
    if (shown)
        progress->close();
    return locations;
}

void sortLocations(std::vector<ReferenceLocation>& locations)
{
    std::stable_sort(locations.begin(), locations.end(), [](const ReferenceLocation& a, const ReferenceLocation& b) {
        const int byPath = QString::compare(a.file.toCaseFolded(), b.file.toCaseFolded(), Qt::CaseSensitive);
        if (byPath != 0)
            return byPath < 0;
        if (a.line != b.line)
            return a.line < b.line;
        return a.column < b.column;
    });
}

std::vector<ReferenceHit> readHits(const std::vector<ReferenceLocation>& locations, const LineSource& source)
{
    std::vector<ReferenceHit> hits;
    QString currentPath;
    bool first = true;
    std::optional<std::vector<std::string>> lines;
    for (const ReferenceLocation& location : locations) {
        // The flag forces the first read even when the first path is empty and so equals the
        // initial currentPath.
        if (first || location.file != currentPath) {
            currentPath = location.file;
            lines = source(currentPath);
            first = false;
        }
        // Lines are 1-based, and the source may be shorter than when it was parsed, so a place
        // beyond its end is dropped.
        if (!lines || location.line < 1 || size_t(location.line) > lines->size())
            continue;
        std::string line = (*lines)[size_t(location.line - 1)];
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty())
            continue;
        hits.push_back({location, QString::fromUtf8(line.data(), qsizetype(line.size()))});
    }
    return hits;
}

std::optional<std::vector<std::string>> readFileLines(const QString& path)
{
    const std::optional<QByteArray> read = RegularFile::readWhole(path);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    std::vector<std::string> lines;
    qsizetype from = 0;
    // The <= yields a last line after a final line break: "a\n" gives "a" and "", and an empty
    // file gives one empty line. A '\r' before the break stays here and is cut by readHits.
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        lines.emplace_back(bytes.constData() + from, size_t(end - from));
        from = end + 1;
    }
    return lines;
}

QString symbolTitle(const LSymbolRef& symbol)
{
    if (!symbol)
        return QString();
    auto* common = dynamic_cast<CommonInfo*>(symbol.get());
    // A constructor without an enclosing class falls through to its own qualified name.
    if (common && common->isConstructor())
        if (ClassInfo* cls = symbol->getEnclosingClass())
            return textOf(cls->qualifiedName.toString());
    return qualifiedSymbolName(*symbol);
}

} // namespace ReferenceLocations
