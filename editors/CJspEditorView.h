#pragma once

#include "editors/CMarkupEditorView.h"

class CJspEditorDoc;
class EditorTextStylesInDocuments;

// The editor of JSP pages: the HTML editor's markup behaviour, with Java lists, tips, go to
// definition and find all references inside "<% %>" blocks, "<%--"/"--%>" comments in markup
// and one background band for every embedded block.
class CJspEditorView : public CMarkupEditorView
{
    Q_OBJECT
public:
    explicit CJspEditorView(CJspEditorDoc* document, QWidget* parent = nullptr);
    ~CJspEditorView() override;

    void OnInitialUpdate() override;
    bool IsCodeStyle(int style) const override;
    bool IsCommentAt(int position) override;
    void FoldAllOfKinds(bool collapse, int kinds, bool nested) override;
    void ShowMemberListNow() override;
    void GotoDefinition(int position) override;
    void OnDwellStart(int position) override;
    bool OnCmdMsg(int id) override;
    ViewKind viewKind() const override { return ViewKind::Jsp; }
    // Keyword set 1: the Java modifier words, then the Java, JSP, shared and JavaScript lists.
    static QByteArray ServerKeywords(const EditorTextStylesInDocuments& all);

protected:
    void OnTyped(int position, int ch, int styleBefore, bool deleted) override;
    // Whether a '.' typed at position (the style before it given) follows a closed string of
    // a Java block, so that it asks for the string's members.
    bool dotAfterJavaString(int position, int styleBefore);
    const BlockCommentSyntax& markupComments() const override;
    bool isDefinitionStyle(int style) const override;
    void OnHotSpotClick(int position, int modifiers) override;
    void SetupStyles() override;
    void SetupKeywords() override;
    void AddContextMenuItems(QMenu* menu, QMenu* snippetMenu) override;

private:
    bool ShowDebugValue(int position);
    void OnFindAllReferences();
};
