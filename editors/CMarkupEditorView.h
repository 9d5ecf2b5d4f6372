#pragma once

#include "editors/CJavaBaseView.h"
#include "editors/MarkupTriggers.h"
#include "editors/TagStructureWatch.h"

#include <cstdint>

struct BlockCommentSyntax;
class OutlineRefresher;

// What the HTML and JSP views share on the hypertext lexer: the markup trigger context, the
// script styles, the stop and skip styles, the comment commands with the page's delimiters,
// the collapsed-block double click, the idle outline refresh and the tag outline.
class CMarkupEditorView : public CJavaBaseView
{
    Q_OBJECT
public:
    CMarkupEditorView(CJavaBaseDoc* document, int styleKind, bool jspPage, QWidget* parent = nullptr);

    // The Java-family set-up with the markup folds and their labels; client-script names are
    // hotspots that go to their definitions.
    void OnInitialUpdate() override;
    void OnIdle() override;
    void OnTextReloaded() override;
    bool IsStopStyle(int style) const override;
    BraceStyleFilter GetSkipStyleFilter() const override;
    int FindCompletionAnchor(int position) override;
    void ShowParameterTipNow() override;
    void Comment() override;
    void Uncomment() override;
    // Lines follow the braces, comments and strings of the page's Java blocks; markup and
    // client script give the previous line's indentation only.
    void ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;
    void UpdateOutline();
    void setOutlineRefresher(OutlineRefresher* outline) { m_outline = outline; }
    const MarkupTriggerContext& markupContext() const { return m_markup; }
    uint32_t lastOutlineStamp() const { return m_lastOutlineStamp; }

protected:
    // The comment delimiters of markup ("<!--" or "<%--").
    virtual const BlockCommentSyntax& markupComments() const = 0;
    // Whether go to definition works on a name in this style.
    virtual bool isDefinitionStyle(int style) const = 0;
    virtual void OnHotSpotClick(int position, int modifiers);
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    // A change the user made with completion on: the one character typed (0 for another
    // insertion or a deletion) and the style before the place.
    virtual void OnTyped(int position, int ch, int styleBefore, bool deleted) = 0;
    // A closing character typed over asks for what typing it asks for (a blank: attributes).
    void OnTypedOver(int position, int ch) override;
    // The script hover: a JavaScript (or, with the JSP view, Java) tip of the name at the
    // position; true when one was shown.
    bool ShowScriptHover(int position, bool withJava);
    void focusInEvent(QFocusEvent* event) override;

    MarkupTriggerContext m_markup;

private:
    TagStructureWatch m_tagWatch;
    uint32_t m_lastOutlineStamp = 0;
    OutlineRefresher* m_outline = nullptr;
};
