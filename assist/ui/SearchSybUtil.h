#pragma once

#include "assist/SymbolQuery.h"
#include "codemodel/LSymbol.h"
#include "refactor/ReferenceLocations.h"

#include <QStringList>

#include <functional>

class PackageManager;
class PanOutputSearch;

// The symbol searches of code assistance, written to the Search pane: find symbol (names of
// packages, classes, methods and fields) and find all references. One per main frame.
class SearchSybUtil
{
public:
    // What the searches need of the application.
    class Context
    {
    public:
        // The active project's package manager after its background parsing; null without an
        // active project. cancelled: the user stopped the wait (the run then writes nothing).
        virtual PackageManager* activeProjectManager(bool& cancelled) = 0;
        virtual void showSearchPane() = 0;
        // A yes/no question; true for Yes.
        virtual bool askYesNo(const QString& text) = 0;
        // The lines of a file, from its open editor document when it has one; each without its
        // '\n' (a "\r\n" line keeps its '\r').
        virtual std::optional<std::vector<std::string>> fileLines(const QString& path) = 0;
        // The tab width columns of that file are counted with.
        virtual int tabWidth(const QString& path) { (void)path; return DefaultTabWidth; }
        // The progress of a long reference search; null: none is shown.
        virtual ReferenceProgress* referenceProgress() = 0;

    protected:
        ~Context() = default;
    };

    static constexpr int HistoryLimit = 16;
    static constexpr int ClosedFileCodePage = 65001;
    static constexpr int DefaultTabWidth = 4;

    explicit SearchSybUtil(Context& context);

    void setOutputPane(PanOutputSearch* pane) { outputPane = pane; }
    PanOutputSearch* getOutputPane() const { return outputPane; }
    void setQuery(const SymbolQuery& query);
    const SymbolQuery& getQuery() const { return currentQuery; }
    void findSymbol();
    // The start time is when the command began (before it waited for the parsers).
    void findAllReferences(PackageManager* project, const LSymbolRef& symbol, qint64 startSeconds);
    // Puts the text at the head of the history (at most 16, newest first).
    void addToHistory(const QString& text);
    const QStringList& history() const { return findHistory; }
    int getResultCount() const { return resultCount; }

    // The character offset of a 1-based line and column (tabs expanded to the width) in a text
    // split as fileLines splits it.
    static int positionOfLineColumn(const std::vector<std::string>& lines, int line, int column, int tabWidth);
    // The same in a file, as the hit lines' records hold it.
    int positionIn(const QString& path, int line, int column);
    // Clocks for the summary's seconds and the progress rule; replaceable by tests.
    void setClocks(std::function<qint64()> seconds, std::function<int64_t()> milliseconds);

private:
    void preparePane(const QString& header);
    void appendMessage(const QString& text);
    void appendSummary(const QString& text);

    Context& context;
    SymbolQuery currentQuery;
    QStringList findHistory;
    PanOutputSearch* outputPane = nullptr;
    int resultCount = 0;
    std::function<qint64()> secondsNow;
    std::function<int64_t()> millisecondsNow;
};
