#pragma once

#include "editors/CWebEditorDoc.h"

// The document of the JavaScript editor (".js" files); its view is the JavaScript view. Like the
// Java document it keeps the tokens of its last lexing: the parse of the open script re-lexes
// only around an edit and takes over the functions the edit left alone.
class CJavaScriptEditorDoc : public CWebEditorDoc
{
    Q_OBJECT
public:
    // outline: the outline pane its view shows and refreshes (null: none).
    CJavaScriptEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline = nullptr, QObject* parent = nullptr);
    ~CJavaScriptEditorDoc() override;

protected:
    VemtoView* makeView() override;
    // A script's errors are not kept per statement block: after a re-lex the checks and the
    // error marks take the whole text again.
    void onTokensRelexed() override;
};
