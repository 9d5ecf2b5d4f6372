#pragma once

#include "shell/kit/ShellDocument.h"

#include <QList>
#include <QPointer>

#include <atomic>
#include <cstdint>

class EditorHost;
class VemtoView;

// The base of every editor document: one edit-component text shared by all views of the
// document, the save state, the file times recorded for the external-change check, the
// changed-since-backup flag, and reading and writing through the document's editor view.
class VemtoDoc : public ShellDocument
{
    Q_OBJECT
public:
    VemtoDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);
    ~VemtoDoc() override;

    EditorHost& host() const { return m_host; }

    // The editor view; made (without a parent) on first use, so a document reads its file
    // before its frame exists.
    VemtoView* GetView();
    QWidget* createView(QWidget* parent) override;
    QWidget* view() const override;
    // A second view sharing the text (the split frame's lower pane).
    QWidget* createSplitView(QWidget* parent) override;
    // Every view that shows the text now: the main one first, then the split ones.
    QList<VemtoView*> views() const;
    // Called by each view when it is made: the views of one document show one text.
    void ShareEditDocument(VemtoView* control);

    // Save state: 0 no unsaved changes, 1 unsaved changes, 2 changes discarded at close.
    bool isModified() const override { return m_saveState != 0; }
    int changeState() const override { return m_saveState; }
    void setChangeState(int state) override { SetSaveState(state); }
    virtual void SetSaveState(int state);
    bool changedSinceBackup() const { return m_changedSinceBackup; }
    void clearChangedSinceBackup() { m_changedSinceBackup = false; }

    // Tick of the last insertion or deletion.
    uint32_t lastEditTick() const { return m_lastEditTick; }
    void setLastEditTick(uint32_t tick) { m_lastEditTick = tick; }

    // Reads the file through the view; false when it cannot be read, and openError() says why.
    bool OnOpenDocument(const QString& path) override;
    // Why the last open failed ("PATH is a named pipe, not a file" ...); empty after a good one.
    const QString& openError() const { return m_openError; }
    // Writes the text to the path atomically; false (with the reason) when it failed.
    // The save point is set only when setSavePoint.
    bool WriteTextTo(const QString& path, bool setSavePoint, QString* error);

    // The file's times now (0 when it cannot be read): last write in nanoseconds (exact, as
    // the file system keeps it), and a stamp of its creation (its inode, with the birth time
    // where the file system keeps one). Its size now (-1 when it cannot be read).
    static int64_t GetFileWriteTime(const QString& path);
    static int64_t GetFileSize(const QString& path);
    static int64_t GetFileCreateTime(const QString& path);

    // The print and print preview commands (57607, 57609) reach the editor view here.
    void PrintView();
    void PrintPreviewView();
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

protected:
    // Makes the document's view (the language documents make their own).
    virtual VemtoView* makeView() = 0;
    void recordFileTimes();

    int64_t m_recordedWriteTime = 0;
    int64_t m_recordedSize = -1;
    int64_t m_recordedCreateTime = 0;
    bool m_reloadDeclined = false;
    QString m_openError;
    int64_t m_askedWriteTime = 0;
    int64_t m_askedSize = -1;

private:
    EditorHost& m_host;
    QPointer<VemtoView> m_view;
    QList<QPointer<VemtoView>> m_splitViews;
    void* m_editDocument = nullptr;
    int m_saveState = 0;
    bool m_changedSinceBackup = false;
    std::atomic<uint32_t> m_lastEditTick; // read by the parse workers
};
