#pragma once

#include "editors/CGenericEditorView.h"

class CCSSEditorDoc;

// The style-sheet view: the CSS lexer with fold labels, "/*" "*/" comments, and a double
// click that opens a collapsed block. Typed characters are neither re-indented nor closed.
class CCSSEditorView : public CGenericEditorView
{
    Q_OBJECT
public:
    explicit CCSSEditorView(CCSSEditorDoc* document, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void Comment() override;
    void Uncomment() override;
    BraceStyleFilter GetSkipStyleFilter() const override;
    // Typed characters change nothing else in a style sheet.
    void OnCharAdded(int ch) override { (void)ch; }
    bool foldLabelsOn() const { return m_foldLabelsOn; }

protected:
    void SetupStyles() override;
    void SetupKeywords() override;

private:
    void OnDoubleClick(int position);

    bool m_foldLabelsOn = false;
};
