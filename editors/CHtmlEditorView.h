#pragma once

#include "editors/CMarkupEditorView.h"

class CHtmlEditorDoc;

// The editor of HTML pages on the hypertext lexer: folding with labels, JavaScript lists, tips
// and go to definition inside scripts, "<!--"/"-->" comments and the tag outline.
class CHtmlEditorView : public CMarkupEditorView
{
    Q_OBJECT
public:
    explicit CHtmlEditorView(CHtmlEditorDoc* document, QWidget* parent = nullptr);
    ~CHtmlEditorView() override;

    void OnInitialUpdate() override;
    bool IsCodeStyle(int style) const override;
    bool IsCommentAt(int position) override;
    void ShowMemberListNow() override;
    void GotoDefinition(int position) override;
    void OnDwellStart(int position) override;
    ViewKind viewKind() const override { return ViewKind::Html; }

protected:
    void OnTyped(int position, int ch, int styleBefore, bool deleted) override;
    const BlockCommentSyntax& markupComments() const override;
    bool isDefinitionStyle(int style) const override;
    void SetupStyles() override;
    void SetupKeywords() override;
    void AddContextMenuItems(QMenu* menu, QMenu* snippetMenu) override;
};
