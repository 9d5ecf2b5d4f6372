/*
 * Runs a completion popup from opening to choice: message() stores options or opens a list, show()
 * fills the box and records the caret, and keyPress(), afterTyping() and wheel() steer it until
 * choose() or cancel() closes it. The word being completed begins at m_posStart - m_lengthEntered,
 * both fixed at opening. m_active is the shared state these steps test, and it becomes true only
 * for a list with at least one item. A key goes through keyPress() before its character is
 * inserted and afterTyping() after the edit, so that the selection follows the new prefix.
 */
#include "editcontrol/CompletionList.h"

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/OnScreen.h"
#include "editcontrol/VemtoListBoxX.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

namespace {
constexpr int CompletionCode = 2022;
constexpr int UserListCode = 2014;

// An item may carry more text after a tab; only the part before it is inserted, so "size\tint"
// gives "size". An item without a tab is returned whole.
QByteArray nameOf(const QByteArray& item)
{
    const qsizetype tab = item.indexOf('\t');
    return tab < 0 ? item : item.left(tab);
}
} // namespace

CompletionList::CompletionList(CScintillaCtrl& control) : m_control(control), m_box(std::make_unique<VemtoListBoxX>(&control))
{
    m_box->hide();
    m_box->SetResizeAction([this](int width, int height) {
        emit m_control.extensionNotify(EditMsg::SCN_AUTOCLISTRESIZED, width, height, 0);
    });
    // 0 means that no typed character made the choice, so there is none to drop afterwards.
    m_box->SetDoubleClickAction([this]() { choose(0); });
    // A pick only marks the user as having taken part; the item is chosen later, by a key, a
    // fill-up character or a double click.
    m_box->SetPickAction([this]() { m_selectionMoved = true; });
}

// Defined here, where VemtoListBoxX is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CompletionList::~CompletionList() = default;

bool CompletionList::active() const { return m_active; }

// Handled starts out true, and the default branch resets it for messages that are not answered
// here. A new case that the editor must also see has to reset it too, as the two image size
// messages do.
long CompletionList::message(unsigned int message, unsigned long wParam, long lParam, bool& handled)
{
    handled = true;
    switch (message) {
    case EditMsg::SCI_AUTOCSETHEIGHT:
        m_listHeight = static_cast<int>(lParam);
        return 0;
    case EditMsg::SCI_AUTOCSETSELECTNEAREST:
        m_selectNearest = wParam != 0;
        return 0;
    case EditMsg::SCI_AUTOCGETSELECTNEAREST:
        return m_selectNearest ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCSHOW:
        show(static_cast<int>(wParam), QByteArray(reinterpret_cast<const char*>(lParam)), 0);
        return 0;
    case QsciScintillaBase::SCI_USERLISTSHOW:
        show(0, QByteArray(reinterpret_cast<const char*>(lParam)), static_cast<int>(wParam));
        return 0;
    case QsciScintillaBase::SCI_AUTOCCANCEL:
        cancel();
        return 0;
    case QsciScintillaBase::SCI_AUTOCACTIVE:
        return m_active ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCPOSSTART:
        return m_posStart;
    case QsciScintillaBase::SCI_AUTOCCOMPLETE:
        if (m_active)
            choose(0);
        return 0;
    case QsciScintillaBase::SCI_AUTOCSTOPS:
        m_stops = QByteArray(reinterpret_cast<const char*>(lParam));
        return 0;
    case QsciScintillaBase::SCI_AUTOCSETSEPARATOR:
        m_separator = static_cast<char>(wParam);
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETSEPARATOR:
        return m_separator;
    case QsciScintillaBase::SCI_AUTOCSETTYPESEPARATOR:
        m_typeSeparator = static_cast<char>(wParam);
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETTYPESEPARATOR:
        return m_typeSeparator;
    case QsciScintillaBase::SCI_AUTOCSELECT: {
        const QByteArray prefix(reinterpret_cast<const char*>(lParam));
        // Takes the first match in list order; without a match the selection stays as it was.
        for (int i = 0; i < m_box->Length(); ++i)
            if (m_box->GetValue(i).startsWith(prefix)) {
                m_box->Select(i);
                break;
            }
        return 0;
    }
    case QsciScintillaBase::SCI_AUTOCSETCANCELATSTART:
        m_cancelAtStart = wParam != 0;
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETCANCELATSTART:
        return m_cancelAtStart ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCSETFILLUPS:
        m_fillUps = QByteArray(reinterpret_cast<const char*>(lParam));
        return 0;
    case QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE:
        m_chooseSingle = wParam != 0;
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETCHOOSESINGLE:
        return m_chooseSingle ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCSETIGNORECASE:
        m_ignoreCase = wParam != 0;
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETIGNORECASE:
        return m_ignoreCase ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCSETAUTOHIDE:
        m_autoHide = wParam != 0;
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETAUTOHIDE:
        return m_autoHide ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCSETDROPRESTOFWORD:
        m_dropRestOfWord = wParam != 0;
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETDROPRESTOFWORD:
        return m_dropRestOfWord ? 1 : 0;
    case QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT:
        m_box->SetVisibleRows(static_cast<int>(wParam));
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETMAXHEIGHT:
        return m_box->GetVisibleRows();
    case QsciScintillaBase::SCI_AUTOCSETMAXWIDTH:
        m_box->SetMaxWidthInChars(static_cast<int>(wParam));
        return 0;
    case QsciScintillaBase::SCI_AUTOCGETCURRENT:
        return m_active ? m_box->GetSelection() : -1;
    case QsciScintillaBase::SCI_REGISTERIMAGE: {
        QPixmap image;
        image.loadFromData(QByteArray(reinterpret_cast<const char*>(lParam)), "XPM");
        m_box->RegisterImage(static_cast<int>(wParam), image);
        return 0;
    }
    case QsciScintillaBase::SCI_RGBAIMAGESETWIDTH:
        m_rgbaWidth = static_cast<int>(wParam);
        handled = false; // the markers use them too
        return 0;
    case QsciScintillaBase::SCI_RGBAIMAGESETHEIGHT:
        m_rgbaHeight = static_cast<int>(wParam);
        handled = false;
        return 0;
    case QsciScintillaBase::SCI_REGISTERRGBAIMAGE: {
        // The image only wraps the caller's pixels, using the width and height from the two size
        // messages, which must therefore come first. The caller's buffer has to hold width *
        // height * 4 bytes; copy() then detaches the image from it.
        const QImage image(reinterpret_cast<const uchar*>(lParam), m_rgbaWidth, m_rgbaHeight, QImage::Format_RGBA8888);
        m_box->RegisterImage(static_cast<int>(wParam), QPixmap::fromImage(image.copy()));
        return 0;
    }
    case QsciScintillaBase::SCI_CLEARREGISTEREDIMAGES:
        m_box->ClearRegisteredImages();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Gives the text from the word start to the caret. With the caret at 13 and 3 characters entered
// at opening, the start is 10; after one more letter the caret is 14 and four bytes come back. A
// caret on or before the start gives an empty array.
QByteArray CompletionList::typed() const
{
    const int caret = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int start = m_posStart - m_lengthEntered;
    if (caret <= start)
        return {};
    const char* text = reinterpret_cast<const char*>(m_control.SendMessage(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArray(text + start, caret - start);
}

bool CompletionList::userTookPart() const
{
    return m_selectionMoved || m_control.SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS) > m_posStart;
}

void CompletionList::show(int lengthEntered, const QByteArray& list, int listType)
{
    // Closes a list that is still open while its state is intact, so its cancel notification goes
    // out before the fields are overwritten.
    cancel();
    m_listType = listType;
    m_lengthEntered = lengthEntered;
    m_posStart = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
    m_lastCaret = m_posStart;
    m_selectionMoved = false;
    QFont font;
    QByteArray family(256, '\0');
    m_control.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 32ul, static_cast<void*>(family.data()));
    font.setFamily(QString::fromUtf8(family.constData()));
    const long size = m_control.SendMessage(QsciScintillaBase::SCI_STYLEGETSIZE, 32);
    if (size > 0)
        font.setPointSize(static_cast<int>(size));
    m_box->SetFont(font);
    m_box->SetList(list, m_separator, m_typeSeparator);
    // An empty list stays inactive, which lets keyPress() rely on Length() - 1 being a valid
    // index.
    if (m_box->Length() == 0)
        return;
    // Must be set before choose(), which reads a false m_active after its signal as a cancellation
    // by the receiver and would then insert nothing.
    m_active = true;
    if (m_chooseSingle && m_box->Length() == 1 && listType == 0) {
        choose(0);
        return;
    }
    place();
    m_box->show();
    m_box->raise();
    // Comes last because it may cancel the list again when no item matches and auto-hide is on.
    selectPrefix();
}

void CompletionList::place()
{
    // Anchored at the start of the word, not at the caret, so the box lines up with the text that
    // will be replaced.
    const int anchorPosition = m_posStart - m_lengthEntered;
    const QPoint anchor(static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, anchorPosition)),
        static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, anchorPosition)));
    const int lineHeight = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    const QPoint global = m_control.viewport()->mapToGlobal(anchor);
    QSize size = m_box->GetDesiredRect();
    // A height set through SCI_AUTOCSETHEIGHT overrides the box's own wish; 0 means none was set.
    if (m_listHeight != 0)
        size.setHeight(m_listHeight);
    size.setWidth(std::max(size.width(), 100));
    // With a line at y 1000, line height 20, box height 200 and screen bottom 1050, the box would
    // end at 1220, so it moves up to 800. If there is no room above either, it stays below and
    // OnScreen::fit() gets the rectangle as it is.
    int top = global.y() + lineHeight;
    const QScreen* screen = m_control.screen();
    const int screenBottom = screen ? screen->availableGeometry().bottom() : 10000;
    // Above the line when there is no room below and room above.
    if (top + size.height() > screenBottom && global.y() - size.height() >= 0)
        top = global.y() - size.height();
    m_box->setGeometry(OnScreen::fit(QRect(global.x() - m_box->CaretFromEdge(), top, size.width(), size.height()), &m_control));
}

void CompletionList::cancel()
{
    if (!m_active)
        return;
    // Cleared before the signal, so a receiver that asks finds the list closed and a nested
    // cancel() does nothing.
    m_active = false;
    m_box->hide();
    emit m_control.SCN_AUTOCCANCELLED();
}

void CompletionList::selectPrefix()
{
    const QByteArray prefix = typed();
    const int count = m_box->Length();
    const Qt::CaseSensitivity sensitivity = m_ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Binary search over the (sorted) items: the first one not below the prefix.
    int low = 0, high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::fromUtf8(m_box->GetValue(middle)).compare(QString::fromUtf8(prefix), sensitivity) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < count && QString::fromUtf8(m_box->GetValue(low)).startsWith(QString::fromUtf8(prefix), sensitivity)) {
        m_box->Select(low);
        return;
    }
    if (m_autoHide) {
        cancel();
        return;
    }
    m_box->Select(m_selectNearest && count > 0 ? low : -1);
}

// Announces the item first and inserts it afterwards, so the receiver can cancel the list and take
// over the insertion. The result concerns only the typed character: it is true when ch is a
// fill-up and the receiver set handledFlag.
bool CompletionList::choose(int ch)
{
    const int index = m_box->GetSelection();
    if (index < 0) {
        cancel();
        return false;
    }
    // A local copy keeps the pointer passed in the signal valid even if the receiver changes the
    // box.
    const QByteArray item = m_box->GetValue(index);
    const int wordStart = m_posStart - m_lengthEntered;
    int handledFlag = 0;
    emit m_control.listSelection(m_listType ? UserListCode : CompletionCode, item.constData(), wordStart, ch, m_listType, &handledFlag);
    if (!m_active) // the receiver cancelled the list: it inserts what it wants itself
        return ch > 0 && ch != CharTab && ch != CharEnter && handledFlag != 0;
    // Closed directly rather than through cancel(), since a completed choice must not also report
    // a cancellation.
    m_active = false;
    m_box->hide();
    // User lists only report the choice; the document is changed for completion lists alone.
    if (m_listType == 0) {
        int end = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
        // With the word start at 10, the caret at 12 and the word running on to 16, this option
        // replaces 10 to 16 instead of 10 to 12.
        if (m_dropRestOfWord)
            end = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_WORDENDPOSITION, static_cast<unsigned long>(end), 1));
        const QByteArray name = nameOf(item);
        m_control.SendMessage(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(wordStart), end);
        m_control.SendMessage(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(name.size()), name.constData());
        m_control.SendMessage(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(wordStart + name.size()));
    }
    return ch > 0 && ch != CharTab && ch != CharEnter && handledFlag != 0;
}

bool CompletionList::keyPress(QKeyEvent* event)
{
    if (!m_active)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(CharEnter);
        return true;
    case Qt::Key_Tab:
        choose(CharTab);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = std::max(1, m_box->GetVisibleRows() - 1);
        const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_PageUp ? -page : page;
        // The clamp stops at both ends without wrapping, and it turns a missing selection (-1)
        // into the first item for any of the four keys unless a page down goes further.
        m_box->Select(std::clamp(m_box->GetSelection() + step, 0, m_box->Length() - 1));
        m_selectionMoved = true;
        return true;
    }
    default:
        break;
    }
    const QString text = event->text();
    // Fill-ups and stops are compared as single bytes, so only ASCII is tested; a cut-down wider
    // character could match one by accident.
    if (text.size() == 1 && text[0].unicode() < 0x80) {
        const char c = static_cast<char>(text[0].unicode());
        if (m_fillUps.contains(c)) {
            // The item is chosen before the character goes in; a handled choice drops it. A
            // list the user did nothing with (typing on at speed after its trigger) only
            // closes: the character is typed as itself.
            if (userTookPart())
                return choose(static_cast<unsigned char>(c));
            cancel();
            return false;
        }
        // Fill-ups are tested first, so a character in both sets acts as a fill-up. A stop
        // character closes the list and is still typed, because false is returned.
        if (m_stops.contains(c))
            cancel();
    }
    return false;
}

void CompletionList::afterTyping()
{
    if (!m_active)
        return;
    const int caret = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
    // Moving back onto or before the place where the list opened ends it (with cancel-at-start).
    const bool movedBack = caret < m_lastCaret;
    m_lastCaret = caret;
    if (caret < m_posStart - m_lengthEntered || (m_cancelAtStart && movedBack && caret <= m_posStart)) {
        cancel();
        return;
    }
    selectPrefix();
}

bool CompletionList::wheel(QWheelEvent* event)
{
    if (!m_active)
        return false;
    const int steps = event->angleDelta().y() / 120;
    // A delta of 240 is 2 steps, or 6 lines at 3 lines a step. Fine movements below 120 divide to
    // 0 and are counted as one whole step in their direction.
    const int lines = QApplication::wheelScrollLines() * (steps == 0 ? (event->angleDelta().y() > 0 ? 1 : -1) : steps);
    m_box->SetTopIndex(std::max(0, m_box->GetTopIndex() - lines));
    return true;
}
