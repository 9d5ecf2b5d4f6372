#pragma once

#include "editors/CGenericEditorDoc.h"

// A style sheet's document: the generic document with the style-sheet view.
class CCSSEditorDoc : public CGenericEditorDoc
{
    Q_OBJECT
public:
    using CGenericEditorDoc::CGenericEditorDoc;

protected:
    VemtoView* makeView() override;
};
