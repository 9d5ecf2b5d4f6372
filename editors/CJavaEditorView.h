#pragma once

#include "editors/CJavaBaseView.h"
#include "editors/FoldChangeMap.h"

#include <atomic>

class AdmProject;
class CJavaEditorDoc;

// The editor of Java files: the control's own Java lexer and folder with labels on every kind
// of block, an idle styling pass for large files, the list and tip triggers, and the scan of
// the file's header (package, imports, first class).
class CJavaEditorView : public CJavaBaseView
{
    Q_OBJECT
public:
    // Lines styled per idle step while a file is first styled.
    static constexpr int StylingLinesPerStep = 2000;

    explicit CJavaEditorView(CJavaEditorDoc* document, QWidget* parent = nullptr);
    ~CJavaEditorView() override;

    void OnInitialUpdate() override;
    void OnIdle() override;
    bool initialStylingPending() const { return m_initialStylingPending; }
    // The kinds of blocks collapsed once the first styling is done (FoldAllOfKinds' mask).
    int initialFoldKinds() const { return m_initialFoldKinds; }
    void setInitialFoldKinds(int kinds) { m_initialFoldKinds = kinds; }

    int FindCompletionAnchor(int position) override;
    void FoldAllOfKinds(bool collapse, int kinds, bool nested) override;
    bool IsCodeStyle(int style) const override;
    bool IsStopStyle(int style) const override;
    // The C-like lexer's code and stop styles (the JavaScript view shares them).
    static bool IsCLikeCodeStyle(int style);
    static bool IsCLikeStopStyle(int style);
    static constexpr int CLikeStringStyle = 6;
    static constexpr int CLikeIdentifierStyle = 11;
    void GotoDefinition(int position) override;
    int importHeaderEnd() const override { return m_importHeaderEnd.load(); }

    // The header lines (0-based, -1 when not found).
    struct HeaderLines
    {
        int firstImportLine = -1;
        int lastImportLine = -1;
        int firstImportPosition = -1;
        int importEndPosition = -1;
        int classLine = -1;
        int firstBlankAfterPackage = -1;
        int lastBlankLine = -1;
        int packageLine = -1;
    };
    void ScanFileHeader();
    void ShowMemberListNow() override;
    // Moves the caret to the next (or previous) method of the class at the caret.
    void GotoMethod(bool next);
    // Replaces the import block by the imports the file's class names need, and reports
    // in the build output.
    void OrganizeImports();

    // A resting mouse: the code model's tip of the identifier there, else the error tip.
    void OnDwellStart(int position) override;
    // Ctrl+click on an identifier goes to its definition.
    void OnHotSpotClick(int position, int modifiers) override;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;
    // Lists the references to the symbol at the caret in the search output.
    void OnFindAllReferences();
    // The code-model symbol at the caret (on an identifier, or just after one); empty when
    // there is none. The refactorings start from it.
    LSymbolRef ResolveSymbolAtCaret();
    // The Refactor pop-up's commands, run by the main window.
    bool OnRefactorCommand(int id);
    bool OnUpdateRefactorCommand(CmdUI& ui);
    // The selection, or else the dotted name at the caret.
    QString WatchExpression();
    const HeaderLines& headerLines() const { return m_header; }

protected:
    void AddContextMenuItems(QMenu* menu, QMenu* snippetMenu) override;
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The Java kind's style numbers and its own styles; the Java keyword sets 0-3.
    void SetupStyles() override;
    void SetupKeywords() override;

private:
    // Fold-level changes and deletions, from the control's modification notices.
    void OnFoldNotification(int position, int type, int length, int line, int levelNow, int levelPrev);
    // Shows what the batched fold changes would otherwise leave hidden.
    void ProcessFoldChanges();
    // Dwell steps: the text of the collapsed block whose label is under the position; the
    // debugger's value of the dotted name there. True when shown.
    bool ShowCollapsedBlockTip(int position);
    bool ShowDebugValue(int position);
    bool OnReferenceCommand(int id);
    bool OnUpdateReferenceCommand(CmdUI& ui);
    bool identifierAtCaret();
    // The project of a source-folder file when it is the workspace's active one.
    AdmProject* activeProjectOfSource() const;
    QByteArray lineText(int line);
    // Whether the word occurs in the line in keyword style.
    bool hasKeyword(int lineStart, const QByteArray& text, const char* word);

    HeaderLines m_header;
    std::atomic<int> m_importHeaderEnd{0};
    bool m_armed = true; // one automatic trigger per key release
    bool m_foldTracking = false;
    int m_initialFoldKinds = 0;
    FoldChangeMap m_foldChanges;
};
