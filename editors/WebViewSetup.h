#pragma once

#include <QByteArray>

#include <initializer_list>
#include <utility>

class CScintillaCtrl;
class EditorTextStylesInDocuments;
class QMenu;

// The set-up steps the HTML, JSP and JavaScript views share.
namespace WebViewSetup {

// Fold labels on: no fold lines, label mode 1, the lexer's fold properties and the label text
// of each label kind.
void setFoldLabelling(CScintillaCtrl& control, std::initializer_list<std::pair<const char*, const char*>> properties,
                      std::initializer_list<std::pair<int, const char*>> labels);
// The shared "default" text style on every style of the ranges (first, last).
void applyDefaultStyle(CScintillaCtrl& control, const EditorTextStylesInDocuments& all, std::initializer_list<std::pair<int, int>> ranges);
// One keyword set, in the editor's code page.
void setKeywords(CScintillaCtrl& control, int set, const QByteArray& words);
// The text styles of the settings, or the built-in ones without settings (tools, tests).
class TextStyles
{
public:
    TextStyles();
    ~TextStyles();
    const EditorTextStylesInDocuments& get() const { return *m_styles; }

private:
    EditorTextStylesInDocuments* m_defaults = nullptr;
    const EditorTextStylesInDocuments* m_styles = nullptr;
};
// The context menu's separator and "Go To Definition".
void addGoToDefinition(QMenu* menu);

} // namespace WebViewSetup
