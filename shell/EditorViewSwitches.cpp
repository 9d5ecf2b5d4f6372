/*
 * Flips the editor display options kept in the shared CGlobalSetting and pushes each new value to
 * the editors as Scintilla messages. The class holds no copy of a setting: isOn and wrap read the
 * shared one, while toggle and setWrap write it first and then message the views. That order
 * matters for the line numbers, whose margin the views measure from the setting. The list of views
 * is fetched anew through the m_views callback at each change. The date captions stand apart and
 * need only the clock.
 */
#include "shell/EditorViewSwitches.h"

#include "editors/VemtoView.h"
#include "project/CGlobalSetting.h"
#include "shell/ShellIds.h"

#include <QLocale>

using namespace ShellIds;

// The clock starts as the local system time; setClock replaces it, which gives dateCaption a fixed
// or chosen time.
EditorViewSwitches::EditorViewSwitches(ViewList views)
    : m_views(std::move(views)), m_clock([] { return QDateTime::currentDateTime(); })
{
}

bool EditorViewSwitches::isOn(int id) const
{
    const CGlobalSetting* s = CGlobalSetting::getInstance();
    switch (id) {
    case ID_VIEW_TABS_AND_SPACES: return s->showTabsAndSpace;
    case ID_VIEW_LINE_BREAKS: return s->showLineBreak;
    case ID_VIEW_LINE_NUMBERS: return s->showLineNumber;
    case ID_VIEW_OCCURRENCES: return s->showOccurrenceMarker;
    case ID_VIEW_INDENT_GUIDE: return s->indentationGuides;
    case ID_VIEW_CURRENT_LINE: return s->markCurrentLine;
    default: return false;
    }
}

// Works in two passes over the id: the first finds the setting's address and flips it, the second
// tells the editors. An unknown id returns before anything is changed. A new switch needs a case
// in both passes and in isOn, or its state and the editors disagree.
bool EditorViewSwitches::toggle(int id)
{
    CGlobalSetting* s = CGlobalSetting::getInstance();
    bool* setting = nullptr;
    switch (id) {
    case ID_VIEW_TABS_AND_SPACES: setting = &s->showTabsAndSpace; break;
    case ID_VIEW_LINE_BREAKS: setting = &s->showLineBreak; break;
    case ID_VIEW_LINE_NUMBERS: setting = &s->showLineNumber; break;
    case ID_VIEW_OCCURRENCES: setting = &s->showOccurrenceMarker; break;
    case ID_VIEW_INDENT_GUIDE: setting = &s->indentationGuides; break;
    case ID_VIEW_CURRENT_LINE: setting = &s->markCurrentLine; break;
    default: return false;
    }
    *setting = !*setting;
    const bool on = *setting;
    // A copy of the list: applying a setting never changes it, but a view may go meanwhile.
    const std::vector<VemtoView*> views = m_views();
    switch (id) {
    case ID_VIEW_TABS_AND_SPACES: ShowWhitespaceInAllEditors(views, on); break;
    case ID_VIEW_LINE_BREAKS: ShowEolInAllEditors(views, on); break;
    case ID_VIEW_LINE_NUMBERS: ShowLineNumbersInAllEditors(views, on); break;
    case ID_VIEW_INDENT_GUIDE: ShowIndentGuidesInAllEditors(views, on); break;
    case ID_VIEW_CURRENT_LINE:
        for (VemtoView* view : views)
            view->SendMessage(QsciScintillaBase::SCI_SETCARETLINEVISIBLE, on ? 1 : 0);
        break;
    default: break; // the occurrence marks are read by the editors as they mark
    }
    return true;
}

// Hiding sets the width of margin 0 to 0. Showing has no fixed width to send, so each view works
// out its own.
void ShowLineNumbersInAllEditors(const std::vector<VemtoView*>& views, bool on)
{
    for (VemtoView* view : views) {
        if (on)
            view->UpdateLineNumberMargin();
        else
            view->SendMessage(QsciScintillaBase::SCI_SETMARGINWIDTHN, 0, 0);
    }
}

void ShowEolInAllEditors(const std::vector<VemtoView*>& views, bool on)
{
    for (VemtoView* view : views)
        view->SendMessage(QsciScintillaBase::SCI_SETVIEWEOL, on ? 1 : 0);
}

void ShowWhitespaceInAllEditors(const std::vector<VemtoView*>& views, bool on)
{
    for (VemtoView* view : views)
        view->SendMessage(QsciScintillaBase::SCI_SETVIEWWS, on ? 1 : 0);
}

// Scintilla takes a mode here and not a flag: 3 is its look-both mode, which judges the guides on
// empty lines by the lines before and after them.
void ShowIndentGuidesInAllEditors(const std::vector<VemtoView*>& views, bool on)
{
    for (VemtoView* view : views)
        view->SendMessage(QsciScintillaBase::SCI_SETINDENTATIONGUIDES, on ? 3 : 0);
}

// The ids follow one another in the order of Scintilla's wrap modes, so the distance from
// ID_WRAP_NONE is the mode: 36207 gives 1, wrapping between words. The id must be one of the
// three, as the difference is stored and sent as it is.
void EditorViewSwitches::setWrap(int id)
{
    const int mode = id - ID_WRAP_NONE;
    CGlobalSetting::getInstance()->wrapFile = mode;
    for (VemtoView* view : m_views())
        view->SendMessage(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<unsigned long>(mode));
}

int EditorViewSwitches::wrap() const
{
    return CGlobalSetting::getInstance()->wrapFile;
}

QString EditorViewSwitches::dateCaption(int id) const
{
    return formatDateCaption(id, m_clock());
}

// The entry is chosen by its distance from the first date id, so 35039 is case 3, the short date
// with hours and minutes. An id outside the six gives a null string.
QString EditorViewSwitches::formatDateCaption(int id, const QDateTime& time)
{
    const QLocale c = QLocale::c(); // the day and month names of the captions are English
    switch (id - EditorIds::ID_EDIT_DATE_TIME0) {
    case 0: return c.toString(time, QStringLiteral("dddd, MMMM dd, yyyy"));
    case 1: return c.toString(time, QStringLiteral("dddd, MMMM dd, yyyy HH:mm"));
    case 2: return c.toString(time, QStringLiteral("dd/MM/yy"));
    case 3: return c.toString(time, QStringLiteral("dd/MM/yy HH:mm"));
    case 4: return c.toString(time, QStringLiteral("MMMM dd"));
    case 5: return c.toString(time, QStringLiteral("HH:mm:ss"));
    default: return {};
    }
}
