#pragma once

#include "refactor/RefactorUndoList.h"

#include "editors/OverviewPreviewHost.h"
#include "shell/kit/CommandTarget.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class COverviewRuler;
class FileChange;
class OpenDocuments;
class PanRefactorChange;
class QAction;
class QLabel;
class QListWidget;
class QSlider;
class QSplitter;
class QToolBar;
class RefactorOperation;
class RefactorPrompts;
class TextChange;
class VemtoView;

// The Refactor Preview pane: the computed operation's files and changes with a check box
// each, and beside them the selected file's text with the changes carried out and marked.
// Apply backs the files up and applies the checked changes; the pane keeps the undo records.
class PanRefactorPreview : public QWidget, public CommandTarget, public OverviewPreviewHost
{
    Q_OBJECT
public:
    enum Ids { ID_APPLY = 16965, ID_CANCEL = 40095, ID_RESTORE_ZOOM = 40101, ID_ZOOM = 40102, ID_CHANGES = 16959, ID_NO_PREVIEW = 16964,
               ID_TEXT = 16960 };
    static inline const QString NoPreviewText = QStringLiteral("(No Refactor Preview Available.)");
    // An apply that failed: nothing was changed, or some files could not be put back.
    static inline const QString NotAppliedText = QStringLiteral("The refactoring was not applied; no file was changed:\n\n");
    static inline const QString NotPutBackText =
        QStringLiteral("The refactoring failed and some files could not be put back; Undo Refactoring restores them from their backups:\n\n");
    // An undo that failed: every file is as the refactoring left it, or some could not be put back.
    static inline const QString NotUndoneText =
        QStringLiteral("The refactoring was not undone; every file is as the refactoring left it:\n\n");
    static inline const QString UndoNotPutBackText =
        QStringLiteral("The refactoring could not be undone and some files could not be put back; Undo Refactoring again restores them from their backups:\n\n");
    // Heads the operation's possible errors; applying asks before it changes anything.
    static inline const QString PossibleErrorsText = QStringLiteral("This change may cause error:");
    // The ticked changes are only part of the operation's: what they rename or change would no
    // longer agree with the rest (a declaration without its calls, or the other way round).
    static inline const QString PartlyTickedText =
        QStringLiteral("Only some of the changes are ticked: the declarations and uses they change would no longer agree.");
    static inline const QString StaleText =
        QStringLiteral("Documents to be processed were modified after preview. Please re-run the refactoring.");

    // backupRoot: where "_refactorbackup" goes (the per-user folder when empty).
    PanRefactorPreview(OpenDocuments& documents, RefactorPrompts& prompts, const QString& backupRoot = QString(), QWidget* parent = nullptr);
    ~PanRefactorPreview() override;

    // Takes the operation over and shows it (grace: its files count as older by ten seconds).
    void ShowOperation(std::unique_ptr<RefactorOperation> operation, int kind, bool grace);
    void ClearPreview();
    // Shows a file's preview text (null: the static text), with the change brought into sight.
    void ShowFileChange(FileChange* file, TextChange* change = nullptr);
    void OnApplyRefactoring();
    // The main menu's undo between its log lines; the result as the list reports it.
    RefactorUndoList::UndoResult UndoLastRefactoring();

    bool hasOperation() const { return shownOperation != nullptr; }
    bool canApply() const { return shownOperation && !stale; }
    bool canUndo() const { return undoRecords.canUndo(); }
    QString undoMenuText() const { return undoRecords.menuText(); }
    RefactorOperation* operation() const { return shownOperation.get(); }
    PanRefactorChange* changeList() const { return tree; }
    VemtoView* textView() const { return text; }
    QLabel* noPreview() const { return noPreviewLabel; }
    // The operation's possible errors, one line each, above the changes (hidden when none).
    QListWidget* errorLines() const { return errorList; }
    QSplitter* previewSplitter() const { return splitter; }
    COverviewRuler* overviewRuler() const { return ruler; }
    FileChange* shownFile() const { return shownFileChange; }

    // Opens a file in its editor at a position of its text (the shell's).
    std::function<void(const QString& path, int line, int column)> openInEditor;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

    CScintillaCtrl* previewEditor() override;
    std::vector<OverviewPreviewMark>& previewMarks() override { return marks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

signals:
    // The pane wants its docking pane shown.
    void showRequested();
    // The undo state or the apply state changed (menus follow).
    void stateChanged();
    // The user closed the preview with Apply or Cancel: the typing goes back to the text.
    void previewClosed();

private:
    void setZoom(int sliderPosition);
    void updateActions();
    void showText(bool shown);
    void showErrorLines(const QStringList& errors);
    // The computed possible errors, and the line about a partial selection of the changes
    // when the ticks make one.
    void followTicks();
    // Widens the change tree to the width of its rows (three fifths of the pane at most).
    void giveTheTreeItsWidth();
    void keepTheToolbarWhole();
    void markChanges(FileChange& file);
    void selectChange(TextChange* change);

    RefactorPrompts& prompts;
    OpenDocuments& documents;
    RefactorUndoList undoRecords;
    std::unique_ptr<RefactorOperation> shownOperation;
    QStringList computedErrors; // the operation's own possible errors
    qint64 previewTime = 0;
    bool stale = false;
    int shownKind = 0;
    FileChange* shownFileChange = nullptr;
    std::vector<OverviewPreviewMark> marks;

    PanRefactorChange* tree;
    QListWidget* errorList;
    QLabel* noPreviewLabel;
    QSplitter* splitter;
    COverviewRuler* ruler;
    VemtoView* text;
    QSlider* zoom;
    QToolBar* toolbar = nullptr;
    QAction* applyAction;
    QAction* cancelAction;
    QAction* restoreZoomAction;
};
