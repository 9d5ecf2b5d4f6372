#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class CScintillaCtrl;
class EditorTextStylesInDocuments;

// The text forms of what a lexer wrote, shared by the lexdump tool, the golden tests and the
// re-lex checks: ".styled" (the text with "{N}" before each run of style N) and ".folded"
// (per line "LEVEL NEXT FLAGS LABELPOS KIND KV | text").
class LexDump
{
public:
    using Properties = std::vector<std::pair<QByteArray, QByteArray>>;

    // Lexer names: java, js, jsp, cpp, hypertext, xml. False for an unknown name.
    static bool selectLexer(CScintillaCtrl& control, const QString& name);
    // The properties and keyword lists that the view of the lexer's language sets.
    static void applyViewDefaults(CScintillaCtrl& control, const QString& name);
    // The Java view's keyword sets 0 to 3 from the text styles of the settings.
    static void applyJavaKeywords(CScintillaCtrl& control, const EditorTextStylesInDocuments& styles);
    // The Java modifier words of the Java view's keyword set 1.
    static const char* javaModifierWords();
    static void applyProperties(CScintillaCtrl& control, const Properties& properties);
    // Sets the text and styles and folds all of it.
    static void lexWhole(CScintillaCtrl& control, const QByteArray& text);

    static QByteArray styled(CScintillaCtrl& control);
    static QByteArray folded(CScintillaCtrl& control);
    // Styles, line states, levels and label data in one text (for comparing passes).
    static QByteArray state(CScintillaCtrl& control);
};
