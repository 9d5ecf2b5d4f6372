#pragma once

#include "editors/VemtoView.h"

class CGenericEditorDoc;
class EditorHost;

// The plain-text editor's view and the base of every language view: the set-up of the
// edit component for a language, recording every change for the document, and the idle
// step's backup after a burst of changes.
class CGenericEditorView : public VemtoView
{
    Q_OBJECT
public:
    explicit CGenericEditorView(CGenericEditorDoc* document, QWidget* parent = nullptr);
    ~CGenericEditorView() override;

    CGenericEditorDoc* document() const;
    void OnInitialUpdate() override;
    void OnIdle() override;
    // Asks the idle step to select the caret's code unit in the class view.
    void RequestOutlineSync();
    uint32_t outlineSyncTick() const { return m_outlineSyncTick; }
    // Set on every key the view passes on; cleared by the idle step once typing pauses.
    bool keyPressed() const { return m_keyPressed; }
    // By the current lexer: Java and JavaScript 1 and 3, JSP 42 and 44.
    CommentStyles GetCommentStyles() const override;
    // The comment commands of the language views; plain text has none.
    virtual void Comment() {}
    virtual void Uncomment() {}

protected:
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    void keyPressEvent(QKeyEvent* event) override;

    int m_lexerId = 1;
    int m_styleKind = 0;

private:
    bool m_textChanged = false;
    int m_lastChangePosition = -1;
    uint32_t m_outlineSyncTick = 0;
    bool m_keyPressed = false;
    qint64 m_lastKeyTick = 0;
    bool m_parserLockHeld = false;
    EditorHost& m_host;
};
