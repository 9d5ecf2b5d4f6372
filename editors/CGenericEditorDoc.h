#pragma once

#include "editors/ChangeRange.h"
#include "editors/VemtoDoc.h"
#include "project/AdmFile.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <vector>

class AdmProject;
struct ADMBOOKMARK;
struct ADMBREAKPOINT;
class IncTokenStreamImpl;
class SourceFileInfo;

// The document of every language editor: binds the open file to its project file nodes,
// saves (atomically, keeping the binding in step), closes, reloads on an outside change,
// writes backups, keeps the pending change ranges and re-parses its text into the code model.
class CGenericEditorDoc : public VemtoDoc, public AdmBoundDocument
{
    Q_OBJECT
public:
    CGenericEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);
    ~CGenericEditorDoc() override;

    // --- open, save, close ---
    bool OnOpenDocument(const QString& path) override;
    bool SaveDocument(bool saveAs) override { return SaveFile(saveAs); }
    bool SaveFile(bool saveAs);
    // The periodic save: the file under its name, asking nothing. A failure is told once in
    // the output pane and the status bar, until a save succeeds again.
    bool SaveOnTimer() override;
    // Why the last save failed (the message shown then); empty after a save that worked.
    const QString& lastSaveError() const { return m_lastSaveError; }
    bool CanCloseFrame() override;
    void OnCloseDocument() override;
    void CheckExternalChange() override;
    // Added to a question whose answer drops the document's unsaved edits.
    static QString UnsavedChangesLostText();
    // Writes the text to another file; the save point and the save state stay as they are.
    // A failure is told once, as a line in the output pane naming the file; later attempts
    // wait, longer after each failure, until one works.
    bool WriteBackup(const QString& path);
    // Where the backup of this document goes; empty when it gets none.
    QString backupPath() const;
    void RunToCursor(int line);

    // --- binding ---
    bool hasFileNode() const override { return !m_boundFiles.empty(); }
    bool AttachProjectFiles();
    void DetachProjectFiles();
    AdmFile* GetAdmFile() const;
    bool isExternal() const { return m_external; }
    const std::vector<AdmFile*>& boundFiles() const { return m_boundFiles; }
    SourceFileInfo* GetSourceFileInfo() const;
    uint32_t GetParseTimeStamp() const;
    // The start tick of the node's last parse (0 without a node or model); a worker passes
    // the node it holds (NodeUse).
    static uint32_t parseTimeStampOf(const AdmFile* node);
    // The edit whose text the model holds (0: the file on disk or no parse): the model is
    // current while it is not older than lastEditTick().
    uint32_t GetParsedTextTick() const;
    // The tick a change of the text is stamped with: newer than the text of every parse begun
    // or about to begin, even within its millisecond, so that no such parse passes for one of
    // the changed text.
    uint32_t nextEditTick() const;
    static uint32_t parsedTextTickOf(const AdmFile* node);
    // A worker's hold on the bound node it reads (the editor's refresh): taken under the
    // document lock; while it is held, the node's removal raises nodeLeavingFlag() and waits
    // for the hold to end.
    class NodeUse
    {
    public:
        explicit NodeUse(CGenericEditorDoc& doc);
        ~NodeUse();
        NodeUse(const NodeUse&) = delete;
        NodeUse& operator=(const NodeUse&) = delete;
        AdmFile* node() const { return m_node; }

    private:
        CGenericEditorDoc& m_doc;
        AdmFile* m_node;
    };
    // Set while a held node is being removed: the holder's work on it stops.
    const std::atomic<bool>* nodeLeavingFlag() const { return &m_nodeLeaving; }
    // Whether a worker holds one of the bound nodes now.
    bool isNodeInUse() const;

    // --- AdmBoundDocument ---
    QString documentPath() const override { return path(); }
    bool isDocumentModified() const override { return isModified(); }
    void setDocumentModified() override { SetSaveState(1); }
    bool saveDocument(bool ask) override;
    void takePath(const QString& newPath) override;
    void addBoundNode(AdmFile* node) override;
    void removeBoundNode(AdmFile* node) override;
    void expandChangedRangeToBlock(int range) override { ExpandChangedRangeToBlock(range); }
    PendingLines takePendingLines(int range) override;
    void addPendingLines(int firstLine, int lastLine) override { AddChangedLines(firstLine, lastLine); }
    int documentLineCount() const override;
    uint32_t lastTextEditTick() const override { return lastEditTick(); }
    void parseDocumentText() override;

    // --- pending change ranges and the re-parse ---
    // The incremental token stream of the language (not owned); none: no ranges are kept.
    // Its change handler reports each re-lex to records 2 and 3.
    void setTokenStream(IncTokenStreamImpl* tokens);
    IncTokenStreamImpl* tokenStream() const { return m_tokenStream; }
    void AddChangedRange(int position, int insertedLength, int delta, int linesAdded);
    void AddChangedLines(int firstLine, int lastLine);
    // The next check takes the whole text and renews every mark (something outside the text,
    // such as the class path, changed).
    void AddWholeTextCheck();
    // Positions [begin, end) join the region that the next error marking renews (record 3).
    void AddErrorMarkRange(int begin, int end);
    struct TakenLines
    {
        int first = -1;
        int last = -1;
        int linesDelta = 0;
    };
    TakenLines TakeChangedRange(int n);
    bool HasNoPendingBlockRanges() const;
    // After a parse: records 2 and 3 widen to the statement block around the first token
    // the re-lex changed (the whole text when none encloses it).
    void ExpandChangedRangeToBlock(int n);
    // A copy of record n (tests and the view's checks).
    ChangeRange changeRange(int n) const;
    // Re-parses the text when the parse is older than the last edit: incrementally with a
    // token stream (record 1 and the text taken together on the UI thread), else in full.
    bool Reparse(bool directAccess);

signals:
    // A save under a new name replaced the file that another editor showed.
    void boundFilesChanged();
    // The text was saved under a new name (Save As): the file may be of another kind than
    // the editor's.
    void savedUnderNewName();

protected:
    VemtoView* makeView() override;
    // The token stream's report of a re-lex: the span, the first changed token and a change of
    // the block structure widen records 2 and 3.
    virtual void onTokensRelexed();
    // A project worker that parses open documents may be reading this one's model: it is
    // stopped (and parked) before the model's tree or tokens go. The close resumes it.
    void pauseWorkersReadingThisDocument();

private:
    // Bookmarks and breakpoints placed on lines that the discarded edits had typed in go.
    void dropMarksOfDiscardedLines(const std::vector<ADMBOOKMARK*>& bookmarks, const std::vector<ADMBREAKPOINT*>& breakpoints);
    bool bindNode(AdmFile* node);
    // The editor's text makes the model of the bound project node from now on (its
    // encoding, ownership and a whole-text re-parse), as when the file is opened.
    void takeOverBoundModel();
    void unbindAll();
    bool saveAs();
    // Interactive: questions and failures in boxes; Timed: nothing asked, a failure told
    // once in the output pane.
    enum class SaveMode { Interactive, Timed };
    bool writeSameName(SaveMode mode = SaveMode::Interactive);
    bool confirmLossySave();
    void reportSaveFailure(const QString& target, const QString& reason);
    void reportTimedSaveFailure(const QString& reason);
    // The projects whose files this document held (parsed from disk again after a close).
    std::vector<AdmProject*> projectsToReparse() const;

    // Waits until no worker holds the node.
    void waitForNodeUsers(AdmFile* node);

    QString m_lastSaveError;
    int m_backupFailures = 0;       // failed backups in a row
    bool m_timedSaveFailed = false; // the periodic save failed and said so
    qint64 m_nextBackupAttempt = 0; // the tick before which no backup is tried after a failure
    std::vector<AdmFile*> m_boundFiles; // changed on the UI thread under AdmFile::documentLock(); workers read it under that lock
    std::vector<AdmFile*> m_nodesInUse; // under AdmFile::documentLock()
    std::condition_variable_any m_nodeReleased;
    std::atomic<bool> m_nodeLeaving{false};
    bool m_external = false;
    bool m_checkingExternalChange = false;
    IncTokenStreamImpl* m_tokenStream = nullptr;
    std::unique_ptr<ChangeRangeBlock> m_changeRanges;
    std::atomic<uint32_t> m_handedOutTextTick{0}; // the edit tick of the last text taken for a parse
};
