/*
 * Runs the two symbol searches and writes their hits to the Search pane. Each hit line is paired
 * with a record of its file and character offset, worked out from the line and column the search
 * reports. A run with hits clears the pane, writes a green header, appends the hits and closes
 * with a green summary. The symbols write lock is held from the search to the last line of output.
 * Without a pane the searches still run and count their hits.
 */
#include "assist/ui/SearchSybUtil.h"

#include "assist/SymbolSearchLines.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/TickClock.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Header, message and summary lines are green.
constexpr int GreenKind = 1;

// The string table's "%d ... %d" text with its numbers.
QString occurrencesText(int count, qint64 seconds)
{
    // Each replacement removes its placeholder, so the second search finds the next one: "%d found
    // in %d s" with 3 and 2 gives "3 found in 2 s". A text with fewer placeholders drops the
    // numbers left over.
    QString text = LoadResourceString(StringIds::OccurrencesFound);
    const qsizetype first = text.indexOf(QLatin1String("%d"));
    if (first >= 0)
        text.replace(first, 2, QString::number(count));
    const qsizetype second = text.indexOf(QLatin1String("%d"));
    if (second >= 0)
        text.replace(second, 2, QString::number(seconds));
    return text;
}

} // namespace

SearchSybUtil::SearchSybUtil(Context& context)
    : context(context), secondsNow([] { return QDateTime::currentSecsSinceEpoch(); }), millisecondsNow([] { return TickClock::now(); })
{
}

void SearchSybUtil::setClocks(std::function<qint64()> seconds, std::function<int64_t()> milliseconds)
{
    secondsNow = std::move(seconds);
    millisecondsNow = std::move(milliseconds);
}

void SearchSybUtil::setQuery(const SymbolQuery& query)
{
    if (!(query == currentQuery))
        currentQuery = query;
}

void SearchSybUtil::addToHistory(const QString& text)
{
    // Removing an equal entry first moves a repeated text to the head instead of listing it twice.
    findHistory.removeAll(text);
    findHistory.prepend(text);
    while (findHistory.size() > HistoryLimit)
        findHistory.removeLast();
}

int SearchSybUtil::positionOfLineColumn(const std::vector<std::string>& lines, int line, int column, int tabWidth)
{
    // A width of 0 would make the tab step below divide by zero.
    tabWidth = std::max(1, tabWidth);
    int position = 0;
    for (int i = 0; i < line - 1 && size_t(i) < lines.size(); ++i)
        position += int(QString::fromUtf8(lines[size_t(i)].data(), qsizetype(lines[size_t(i)].size())).size()) + 1;
    // A line below 1 gives 0; one past the end gives the total of all lines.
    if (line < 1 || size_t(line) > lines.size())
        return position;
    const QString text = QString::fromUtf8(lines[size_t(line - 1)].data(), qsizetype(lines[size_t(line - 1)].size()));
    int visual = 0;
    int index = 0;
    // A column inside a tab lands behind the tab, and one past the line's end stops at that end.
    while (index < text.size() && visual < column - 1) {
        visual = text[index] == QLatin1Char('\t') ? (visual / tabWidth + 1) * tabWidth : visual + 1;
        ++index;
    }
    return position + index;
}

int SearchSybUtil::positionIn(const QString& path, int line, int column)
{
    const std::optional<std::vector<std::string>> lines = context.fileLines(path);
    return lines ? positionOfLineColumn(*lines, line, column, context.tabWidth(path)) : 0;
}

void SearchSybUtil::preparePane(const QString& header)
{
    if (!outputPane)
        return;
    outputPane->clearLineInfos();
    outputPane->edit()->clearAll();
    outputPane->edit()->setInputStart(0);
    if (!header.isEmpty()) {
        outputPane->appendOutput(header, GreenKind);
        outputPane->setLineInfo(0, QString(), -1, 0);
    }
    outputPane->beginText();
}

void SearchSybUtil::appendMessage(const QString& text)
{
    if (!outputPane)
        return;
    outputPane->appendOutput(text, GreenKind);
    outputPane->setLineInfo(0, QString(), -1, 0);
}

void SearchSybUtil::appendSummary(const QString& text)
{
    if (!outputPane)
        return;
    // Hits written with appendText are flushed first, so that the summary comes after them.
    outputPane->flushText();
    outputPane->appendOutput(text, GreenKind);
    outputPane->setLineInfo(0, QString(), -1, 0);
    outputPane->setLineInfo(0, QString(), -1, 0);
}

void SearchSybUtil::findSymbol()
{
    // Taken before the wait for the project's parsers, so the summary's seconds include that wait.
    const qint64 start = secondsNow();
    resultCount = 0;
    const int scope = currentQuery.scope;
    PackageManager* manager = nullptr;
    bool haveProject = false;
    if (scope == SymbolQuery::CurrentProject || scope == SymbolQuery::ProjectAndLibrary) {
        bool cancelled = false;
        manager = context.activeProjectManager(cancelled);
        // A cancelled wait leaves before the pane is touched, so the earlier output stays, though
        // the count is 0 already.
        if (cancelled)
            return;
        haveProject = manager != nullptr;
    }
    // Without a project the combined scope falls back to the core library, while the
    // current-project scope keeps a null manager.
    if ((scope == SymbolQuery::ProjectAndLibrary && !haveProject) || scope == SymbolQuery::LoadedLibrary)
        manager = &getGlobalSymbolsDatabase().getCoreManager();
    context.showSearchPane();
    preparePane(QStringLiteral(">Searching for symbol \"%1\"\r\n").arg(currentQuery.text));
    // The message does not end the run: the search goes on with the null manager and the summary
    // still follows.
    if (!manager)
        appendMessage(QStringLiteral(">No project is loaded\r\n"));

    // Taken after activeProjectManager has returned, so this lock is not held during the wait for
    // parsing.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const bool restrict = scope == SymbolQuery::CurrentProject || scope == SymbolQuery::LoadedLibrary;
    for (const SymbolSearchLine& hit : SymbolSearchLines::find(currentQuery, manager, restrict)) {
        ++resultCount;
        if (!outputPane)
            continue;
        outputPane->appendText(hit.text);
        if (hit.file.isEmpty())
            outputPane->setLineInfo(0, QString(), -1, 0);
        else
            outputPane->setLineInfo(1, hit.file, -1, positionIn(hit.file, hit.line, hit.column));
    }
    appendSummary(QLatin1Char('>') + occurrencesText(resultCount, secondsNow() - start));
}

void SearchSybUtil::findAllReferences(PackageManager* project, const LSymbolRef& symbol, qint64 startSeconds)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::vector<ReferenceHit> hits;
    bool found = false;
    if (symbol) {
        PackageManager* manager = project ? project : &getGlobalSymbolsDatabase().getCoreManager();
        ReferenceSearchOptions options;
        options.lineageOnly = true;
        options.includeObject = true;
        // The question comes up only for a method that Object declares too; answering No leaves
        // those declarations out.
        if (isMethodAlsoInObject(manager, symbol, options)
            && !context.askYesNo(QStringLiteral("This method is also declared in java.lang.Object. Include such declaration?  (it may cause big result)")))
            options.includeObject = false;
        ReferenceSearch search;
        search.start(manager, symbol, options);
        if (search.hasCurrent()) {
            found = true;
            preparePane(QStringLiteral(">Searching for all references of symbol \"%1\"\r\n").arg(ReferenceLocations::symbolTitle(symbol)));
            std::vector<ReferenceLocation> locations = ReferenceLocations::collect(search, context.referenceProgress(), millisecondsNow);
            ReferenceLocations::sortLocations(locations);
            hits = ReferenceLocations::readHits(locations, [this](const QString& path) { return context.fileLines(path); });
        }
    }
    // A null symbol and a search without hits both end here, with a message and no summary.
    if (!found) {
        preparePane(QString());
        appendMessage(QStringLiteral(">No reference found\r\n"));
        if (outputPane)
            outputPane->flushText();
        return;
    }
    resultCount = 0;
    QString currentPath;
    std::optional<std::vector<std::string>> lines;
    int tabWidth = DefaultTabWidth;
    for (const ReferenceHit& hit : hits) {
        // Consecutive hits in one file share its lines and tab width; a file without lines is
        // asked for again at each hit.
        if (hit.location.file != currentPath || !lines) {
            currentPath = hit.location.file;
            lines = context.fileLines(currentPath);
            tabWidth = context.tabWidth(currentPath);
        }
        ++resultCount;
        if (outputPane) {
            outputPane->appendText(QStringLiteral("\"%1\"(%2,%3):%4\r\n").arg(hit.location.file).arg(hit.location.line).arg(hit.location.column).arg(hit.text));
            outputPane->setLineInfo(1, hit.location.file, -1, lines ? positionOfLineColumn(*lines, hit.location.line, hit.location.column, tabWidth) : 0);
        }
    }
    appendSummary(occurrencesText(resultCount, secondsNow() - startSeconds));
}
