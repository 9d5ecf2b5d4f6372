#pragma once

#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBase.h"

#include <QPointer>

#include <mutex>
#include <optional>
#include <vector>

class SearchResultNavigator;
class PanOutputSearch;

// One record per output line of the search pane: where a result line leads.
struct OutputSearchLine
{
    int kind = 0;         // 1: a place in a file; 0: header, summary and other lines
    QString file;         // empty for kind 0
    int position = 0;     // character offset of the hit in the file's text as it was
    quint32 tickCount = 0; // when the record was stored: the text version of the position
};

// The edit of the search pane: the line followed last is shown under a grey veil.
class COutputSearchEdit : public COutputBaseEdit
{
    Q_OBJECT
public:
    explicit COutputSearchEdit(PanOutputSearch* pane, QWidget* parent = nullptr);

    void clearAll() override;
    int highlightedLine() const { return m_highlighted; }
    void setHighlightedLine(int line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanOutputSearch* m_pane;
    int m_highlighted = -1;
};

// The Search pane: the output of find in files, find symbol and find all references, with a
// record per line so that a double click opens the file at the result.
class PanOutputSearch : public PanOutputBase
{
    Q_OBJECT
public:
    // Pending text longer than this is written out at once.
    static constexpr int PendingLimit = 4096;

    explicit PanOutputSearch(QWidget* parent = nullptr);

    void setNavigator(SearchResultNavigator* navigator) { m_navigator = navigator; }

    void clearLineInfos();
    // n = -1 or beyond the records: appends; below their number: overwrites record n; equal to
    // it: stores nothing and answers false.
    bool setLineInfo(int kind, const QString& file, int n, int position);
    void beginText();
    void appendText(const QString& text);
    void flushText();

    // A copy: symbol searches write the records from worker threads.
    std::vector<OutputSearchLine> lineInfos() const;
    COutputSearchEdit* searchEdit() const { return m_searchEdit; }
    // The jump of a double click on an output line; false when the line leads nowhere.
    bool jumpFromLine(int line);

private:
    COutputSearchEdit* m_searchEdit = nullptr;
    // Guards the records and the pending text, which worker threads fill while the UI
    // thread follows a double click. A standard lock, whose hand-overs the thread checker sees.
    mutable std::mutex m_lock;
    std::vector<OutputSearchLine> m_lines;
    std::optional<QString> m_pending;
    SearchResultNavigator* m_navigator = nullptr;
};
