#pragma once

#include <QByteArray>

class CScintillaCtrl;
class EditorTextStyle;
class EditorTextStylesInDocuments;

// The text styles of the settings applied to a language's style numbers: the colours and
// fonts of every language come from the shared entries; the language only picks the numbers.
namespace LanguageStyles {

// The edit control's style number that shows a shared entry (0..13) in a language kind; -1 when none.
int StyleNumberFor(int entry, int kind);
// One style from a text style; a white background other than on styles 32 and 33 takes the
// default entry's background.
void ApplyTextStyle(CScintillaCtrl& control, int style, const EditorTextStyle& text, const EditorTextStylesInDocuments& all);
void ApplyStylesOfKind(CScintillaCtrl& control, int kind, const EditorTextStylesInDocuments& all);
// Every style of the kind's own list that names a style number, to that number.
void ApplyOwnStyles(CScintillaCtrl& control, int kind, const EditorTextStylesInDocuments& all);
// The first (or second) keyword list of a kind, a blank, then that of the shared entry.
QByteArray JoinedKeywords(const EditorTextStylesInDocuments& all, int kind, bool second);

} // namespace LanguageStyles
