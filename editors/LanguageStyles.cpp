/*
 * Sends the settings' colours and fonts to the edit control as style messages. A table maps a
 * shared entry and a language kind to the control's style number, and ApplyStylesOfKind walks that
 * table while ApplyOwnStyles takes the numbers from the kind's own list. Both end in
 * ApplyTextStyle, which reads list 0 again for the default background, so that list needs at least
 * its first entry.
 */
#include "editors/LanguageStyles.h"

#include "editcontrol/CScintillaCtrl.h"
#include "project/EditorTextStyles.h"

namespace LanguageStyles {

namespace {

using Sci = QsciScintillaBase;
constexpr int EntryCount = 14;
constexpr int White = 0xFFFFFF;

// Columns: kinds 0/1/5, 2/3, 4, 6, 7.
constexpr int StyleTable[EntryCount][5] = {
    { 0, 0, 56, 0, 41 },       { 4, 5, 60, -1, 45 },      { 10, 8, 65, 5, 50 },     { 6, 6, 63, 13, 48 },
    { 12, -1, 66, -1, 51 },    { 5, -1, 62, -1, 47 },     { 1, 9, 57, 9, 42 },      { 2, -1, 58, -1, 43 },
    { 3, -1, 59, -1, 44 },     { 15, -1, -1, -1, -1 },    { 34, 34, 34, 34, 34 },   { 35, 35, 35, 35, 35 },
    { -1, 134, 134, -1, 134 }, { -1, 135, 135, -1, 135 },
};

int columnOf(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 5: return 0;
    case 2:
    case 3: return 1;
    case 4: return 2;
    case 6: return 3;
    case 7: return 4;
    default: return -1;
    }
}

} // namespace

int StyleNumberFor(int entry, int kind)
{
    // An unknown kind or an entry outside the table gives -1, the same answer as an empty cell.
    // Entry 2 in kind 4 reads column 2 and gives 65; in kind 6 it reads column 3 and gives 5.
    const int column = columnOf(kind);
    if (column < 0 || entry < 0 || entry >= EntryCount)
        return -1;
    return StyleTable[entry][column];
}

void ApplyTextStyle(CScintillaCtrl& control, int style, const EditorTextStyle& text, const EditorTextStylesInDocuments& all)
{
    const auto s = static_cast<unsigned long>(style);
    control.SendMessage(Sci::SCI_STYLESETFORE, s, long(text.fore));
    long back = long(text.back);
    // White stands for "no background of its own" here, so such a style follows a changed default
    // background.
    if (style != Sci::STYLE_DEFAULT && style != Sci::STYLE_LINENUMBER && back == White)
        back = long(all.at(0).at(0)->back);
    control.SendMessage(Sci::SCI_STYLESETBACK, s, back);
    // A size below 1 sends nothing, and the style keeps the size the control already has.
    if (text.size >= 1)
        control.SendMessage(Sci::SCI_STYLESETSIZE, s, text.size);
    control.SendMessage(Sci::SCI_STYLESETFONT, s, text.face.constData());
    control.SendMessage(Sci::SCI_STYLESETBOLD, s, text.bold ? 1 : 0);
    control.SendMessage(Sci::SCI_STYLESETITALIC, s, text.italic ? 1 : 0);
    control.SendMessage(Sci::SCI_STYLESETUNDERLINE, s, text.underline ? 1 : 0);
    control.SendMessage(EditMsg::SCI_STYLESETEXPORTED, s, text.exported ? 1 : 0);
}

void ApplyStylesOfKind(CScintillaCtrl& control, int kind, const EditorTextStylesInDocuments& all)
{
    const EditorTextStyles& shared = all.at(0);
    ApplyTextStyle(control, Sci::STYLE_DEFAULT, *shared.at(0), all);
    control.SendMessage(Sci::SCI_STYLESETSIZE, Sci::STYLE_CALLTIP, 10);
    // Stops at the shorter of table and list, so a settings list with fewer entries is fine. For a
    // kind without a column every lookup gives -1, and only the default style and the call tip
    // size are set.
    for (int entry = 0; entry < EntryCount && entry < shared.size(); ++entry)
        if (const int style = StyleNumberFor(entry, kind); style != -1)
            ApplyTextStyle(control, style, *shared.at(entry), all);
}

void ApplyOwnStyles(CScintillaCtrl& control, int kind, const EditorTextStylesInDocuments& all)
{
    // The kind is the list index itself, without the column mapping above, so it must be a valid
    // index into the settings.
    const EditorTextStyles& own = all.at(kind);
    // Entries go out in list order: where two name the same style number, the later one wins.
    for (int i = 0; i < own.size(); ++i)
        if (own.at(i)->styleNumber >= 0)
            ApplyTextStyle(control, own.at(i)->styleNumber, *own.at(i), all);
}

QByteArray JoinedKeywords(const EditorTextStylesInDocuments& all, int kind, bool second)
{
    // The blank keeps the last word of one list from running into the first of the other; it is
    // there even when a list is empty.
    return second ? all.getCommentKeywords(kind) + ' ' + all.getCommentKeywords(0)
                  : all.getKeywords(kind) + ' ' + all.getKeywords(0);
}

} // namespace LanguageStyles
