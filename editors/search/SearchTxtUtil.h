#pragma once

#include "editors/SearchOptions.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class PanOutputSearch;
class QsciScintillaBase;
class SearchEditors;
class SearchSurface;
class VemtoView;

// The editors' text search engine: one search set (open views, then closed files), walked
// with the current options; find next and previous with wrap-around, mark all and replace
// next in the active view, find in files into the Search pane and replace all.
class SearchTxtUtil
{
public:
    // Most texts the find boxes remember.
    static constexpr int HistoryLimit = 16;

    explicit SearchTxtUtil(SearchEditors& editors);
    ~SearchTxtUtil();

    void setOutputPane(PanOutputSearch* pane) { m_outputPane = pane; }
    PanOutputSearch* outputPane() const { return m_outputPane; }

    // Equal options go on with the same walk; different ones start a new one.
    void setOptions(const SearchOptions& options);
    const SearchOptions& options() const { return m_options; }
    // The range of the scopes that search inside one document.
    void setRange(int start, int end);

    void resetState();
    void resetDocumentIndex();
    void updateStart(int position, VemtoView* view, const QString& text);
    bool searchRan() const { return m_searchRan; }
    void setSearchRan(bool ran) { m_searchRan = ran; }
    QStringList& findHistory() { return m_findHistory; }

    // Filling the set; the caller empties it first.
    void clearSet();
    void addDocument(VemtoView* view, bool atHead = false);
    void addOpenDocuments(const std::vector<VemtoView*>& views);
    void addFile(const QString& path);
    void addFolder(const QString& folder, bool recurse);
    int openCount() const { return int(m_openViews.size()); }
    int closedCount() const { return int(m_closedFiles.size()); }
    const QStringList& closedFiles() const { return m_closedFiles; }
    QString getFileName(int index) const;
    int currentIndex() const { return m_currentIndex; }

    // One match in the editor's document from startPos (-1: the range's start, or its end
    // backward); the position or -1, length receiving the match's length.
    int find(QsciScintillaBase* document, const SearchOptions& options, int& length, VemtoView* view, int startPos) const;

    void findNext();
    void markAll();
    void replaceNext();
    void findInFiles();
    void replaceAll(const QString& caption, bool quiet);

private:
    struct Entry
    {
        VemtoView* view = nullptr;           // an open view, or null for a closed file
        QsciScintillaBase* document = nullptr;
        int closedIndex = -1;
    };

    // skipHopeless: a closed file that cannot hold a match is not loaded (no document).
    bool getDocument(int index, Entry& entry, bool skipHopeless = false);
    // False only when the text surely holds no match of a plain find text.
    bool mayMatch(const QByteArray& text) const;
    int findOnce(QsciScintillaBase* document, const SearchOptions& options, int& length, VemtoView* view,
                 int startPos, int& nextStart) const;
    bool checkStringLiteral(QsciScintillaBase* document, int& pos, const SearchOptions& options, int& length,
                            int from) const;
    bool hasStart() const { return m_startView && m_startPosition != -1; }
    void forgetStart();
    bool passesMasks(const QString& path) const;
    void selectMatch(VemtoView* view, int pos, int length);
    // Replaces every match in a closed file and writes it back in its own encoding; the
    // count, or -1 with the reason when the file was left untouched.
    int replaceInClosedFile(const QString& path, QString& reason);
    // Each open view of the set replaces its own matches as one undo step.
    int replaceInOpenViews(const QString& caption);
    static void message(const QString& text);
    // One line in the output for each path of the set that was passed over.
    void writePassedOver();

    SearchEditors& m_editors;
    std::unique_ptr<SearchSurface> m_surface;
    SearchOptions m_options;
    std::vector<QPointer<VemtoView>> m_openViews;
    QStringList m_closedFiles;
    // Paths of the set that are no plain file or too large, with the reason: never read.
    std::vector<std::pair<QString, QString>> m_passedOver;
    QStringList m_findHistory;
    int m_currentIndex = 0;
    VemtoView* m_startView = nullptr;
    int m_startPosition = -1;
    VemtoView* m_lastMatchView = nullptr;
    int m_lastMatchEnd = -1;
    QString m_lastFindText;
    PanOutputSearch* m_outputPane = nullptr;
    bool m_searchRan = false;
};
