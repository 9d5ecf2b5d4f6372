/*
 * Drives a Scintilla control through its messages and writes what the lexer left behind as plain
 * text. A run selects a lexer, applies the view's properties and keywords, then any further
 * properties, lexes the whole text and reads the result as style runs, as a fold and label table,
 * or as both with the line states. Nothing is kept between calls: the control holds it all, so
 * settings must be in place before the text is lexed.
 */
#include "editcontrol/LexDump.h"

#include "editcontrol/CScintillaCtrl.h"
#include "project/EditorTextStyles.h"

namespace {

struct LexerName {
    const char* name;
    int id;
};
// The names are matched again as literals in applyViewDefaults(); a name added only here gets the
// hypertext settings there.
constexpr LexerName LexerNames[] = {
    {"java", EditMsg::SCLEX_JAVA}, {"js", EditMsg::SCLEX_JS}, {"jsp", EditMsg::SCLEX_JSP},
    {"cpp", EditMsg::SCLEX_CPP}, {"hypertext", EditMsg::SCLEX_HTML}, {"xml", EditMsg::SCLEX_XML},
};

// Document languages of the settings' text styles.
constexpr int GenericLanguage = 0;
constexpr int JavaLanguage = 1;
constexpr int HtmlLanguage = 2;
constexpr int XmlLanguage = 3;
constexpr int JspLanguage = 4;
constexpr int JsLanguage = 5;

const char JavaModifierWords[] = "abstract final native private protected public void static strictfp synchronized";

void setKeywords(CScintillaCtrl& control, int list, const QByteArray& words)
{
    control.SendMessage(QsciScintillaBase::SCI_SETKEYWORDS, static_cast<unsigned long>(list), words.constData());
}

void setProperty(CScintillaCtrl& control, const char* name, const char* value)
{
    control.SendMessage(QsciScintillaBase::SCI_SETPROPERTY, reinterpret_cast<unsigned long>(name), value);
}

QByteArray joined(const QByteArray& first, const QByteArray& second) { return first + " " + second; }

} // namespace

// The match is exact and case-sensitive. An unknown name returns false and leaves the control's
// lexer as it was.
bool LexDump::selectLexer(CScintillaCtrl& control, const QString& name)
{
    for (const LexerName& lexer : LexerNames)
        if (name == QLatin1String(lexer.name)) {
            control.SendMessage(QsciScintillaBase::SCI_SETLEXER, static_cast<unsigned long>(lexer.id));
            return true;
        }
    return false;
}

// Call it after selectLexer(), because Scintilla gives keyword lists to the current lexer. The
// name is not checked here, and no branch resets what another one set: "fold.import" from a "java"
// call is not cleared by a later "js" call.
void LexDump::applyViewDefaults(CScintillaCtrl& control, const QString& name)
{
    EditorTextStylesInDocuments styles;
    styles.setDefaults();
    const auto first = [&](int language) { return styles.getKeywords(language); };
    const auto second = [&](int language) { return styles.getCommentKeywords(language); };
    setProperty(control, "fold", "1");
    setProperty(control, "fold.compact", "0");
    setProperty(control, "fold.comment", "1");
    if (name == QLatin1String("java")) {
        setProperty(control, "fold.import", "1");
        setProperty(control, "fold.at.else", "1");
        setProperty(control, "fold.innerclass", "1");
        setProperty(control, "fold.method", "1");
        applyJavaKeywords(control, styles);
    } else if (name == QLatin1String("js") || name == QLatin1String("cpp")) {
        setProperty(control, "fold.at.else", "1");
        setKeywords(control, 0, joined(first(JsLanguage), first(GenericLanguage)));
        // List 2 takes the comment keywords, kept apart from the code words in list 0.
        setKeywords(control, 2, joined(second(JsLanguage), second(GenericLanguage)));
    } else if (name == QLatin1String("xml")) {
        setKeywords(control, 0, joined(first(XmlLanguage), first(GenericLanguage)));
    } else {
        // Reached by "jsp", "hypertext" and any name not handled above; only "jsp" takes the JSP
        // words, the others take the HTML ones. List 1 is where JspPageLexer looks up script and
        // server words, while the "jsp" module with its default options looks up everything in
        // list 0.
        setProperty(control, "fold.html", "1");
        setProperty(control, "fold.html.preprocessor", "1");
        setKeywords(control, 0, joined(first(name == QLatin1String("jsp") ? JspLanguage : HtmlLanguage), first(GenericLanguage)));
        setKeywords(control, 1, joined(first(JsLanguage), first(GenericLanguage)));
    }
}

const char* LexDump::javaModifierWords()
{
    return JavaModifierWords;
}

void LexDump::applyJavaKeywords(CScintillaCtrl& control, const EditorTextStylesInDocuments& styles)
{
    // Language words and generic words share one list, so the joining space is needed: without it
    // the last word of one and the first of the other would merge.
    setKeywords(control, 0, joined(styles.getKeywords(JavaLanguage), styles.getKeywords(GenericLanguage)));
    setKeywords(control, 1, JavaModifierWords);
    setKeywords(control, 2, joined(styles.getCommentKeywords(JavaLanguage), styles.getCommentKeywords(GenericLanguage)));
    setKeywords(control, 3, "");
}

void LexDump::applyProperties(CScintillaCtrl& control, const Properties& properties)
{
    // A later value for the same key replaces an earlier one, so calling this after
    // applyViewDefaults() overrides the defaults.
    for (const auto& [key, value] : properties)
        setProperty(control, key.constData(), value.constData());
}

void LexDump::lexWhole(CScintillaCtrl& control, const QByteArray& text)
{
    // Scintilla reads this text up to its first zero byte, so anything behind such a byte is not
    // lexed.
    control.SendMessage(QsciScintillaBase::SCI_SETTEXT, 0ul, text.constData());
    // From 0 to -1 means the whole document. Scintilla otherwise styles on demand, and the dumps
    // would read styles and fold levels not yet computed.
    control.SendMessage(QsciScintillaBase::SCI_COLOURISE, 0ul, -1);
}

QByteArray LexDump::styled(CScintillaCtrl& control)
{
    const int length = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
    // The pointer stays valid only while the document is unchanged; the loop below sends nothing
    // but queries.
    const char* text = reinterpret_cast<const char*>(control.SendMessage(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    QByteArray out;
    // Differs from the first character's style, so the output opens with a marker even for style
    // 0. A tag in style 1 followed by text in style 0 gives "{1}<b>{0}x".
    int previous = -1;
    for (int i = 0; i < length; ++i) {
        const int style = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
        if (style != previous)
            out += "{" + QByteArray::number(style) + "}";
        previous = style;
        out += text[i];
    }
    return out;
}

// Writes one row for each line: level, upper level, flags, label position, label kind and
// key-value pairs, then " | " and the line's text. An empty document still has one line and so
// gives one row.
QByteArray LexDump::folded(CScintillaCtrl& control)
{
    const int lines = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLINECOUNT));
    const char* text = reinterpret_cast<const char*>(control.SendMessage(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    LineLabelData& labels = control.lineLabels();
    QByteArray out;
    for (int line = 0; line < lines; ++line) {
        // One value packs two level numbers and the flags. With Scintilla's usual masks,
        // 0x04012400 prints as "400 401 h": 400 from the low half, 401 from the high half, and the
        // header flag.
        const int level = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)));
        QByteArray flags;
        if (level & EditMsg::FOLD_HEADER)
            flags += 'h';
        if (level & EditMsg::FOLD_WHITE)
            flags += 'w';
        // The dash keeps the column filled, so rows have the same number of fields before the bar;
        // the key-value column does likewise.
        if (flags.isEmpty())
            flags = "-";
        QByteArray keyValues;
        for (const LineLabelData::KeyValue& node : labels.keyValues(line))
            keyValues += (keyValues.isEmpty() ? "" : ",") + QByteArray::number(node.key) + "=" + QByteArray::number(node.value);
        if (keyValues.isEmpty())
            keyValues = "-";
        const int start = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
        // This position lies before the line-end characters, so a CR LF in the document does not
        // reach the row, which ends in its own newline.
        const int end = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
        out += QByteArray::number(level & EditMsg::FOLD_NUMBER_MASK, 16) + " "
            + QByteArray::number((level >> 16) & EditMsg::FOLD_NUMBER_MASK, 16) + " " + flags + " "
            + QByteArray::number(labels.labelPos(line)) + " " + QByteArray::number(labels.labelKind(line)) + " " + keyValues
            + " | " + QByteArray(text + start, end - start) + "\n";
    }
    return out;
}

QByteArray LexDump::state(CScintillaCtrl& control)
{
    // The fold table ends in a newline, so the line states start a row of their own, each followed
    // by a space. They show differences in the lexer's stored state that styles and levels alone
    // would not reveal.
    QByteArray out = styled(control) + "\n" + folded(control);
    const int lines = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line)
        out += QByteArray::number(control.SendMessage(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line))) + " ";
    return out;
}
