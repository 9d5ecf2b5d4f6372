#pragma once

#include "editors/CJavaBaseView.h"

class CJavaScriptEditorDoc;
class OutlineRefresher;

// The editor of JavaScript files on the C-like lexer: member lists after '.', call tips after
// '(' and ',', hover tips and go to definition on names, folding with labels, and the
// script outline.
class CJavaScriptEditorView : public CJavaBaseView
{
    Q_OBJECT
public:
    // The words of keyword set 1.
    static constexpr const char* FixedKeywords = "break continue do for import new this void case default else function in return "
                                                 "typeof while comment delete export if label switch var with";

    explicit CJavaScriptEditorView(CJavaScriptEditorDoc* document, QWidget* parent = nullptr);
    ~CJavaScriptEditorView() override;

    void OnInitialUpdate() override;
    bool IsCodeStyle(int style) const override;
    bool IsStopStyle(int style) const override;
    int FindCompletionAnchor(int position) override;
    void ShowMemberListNow() override;
    void ShowParameterTipNow() override;
    void GotoDefinition(int position) override;
    void OnDwellStart(int position) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;
    ViewKind viewKind() const override { return ViewKind::JavaScript; }
    // Shows the script outline of the document's file.
    void UpdateOutline();
    void setOutlineRefresher(OutlineRefresher* outline) { m_outline = outline; }
    // After a pause in the edits the script outline is read again.
    void OnIdle() override;
    void OnTextReloaded() override;

protected:
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    void SetupStyles() override;
    void SetupKeywords() override;
    void AddContextMenuItems(QMenu* menu, QMenu* snippetMenu) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool identifierNearCaret();
    OutlineRefresher* m_outline = nullptr;
    uint32_t m_lastOutlineStamp = 0;
};
