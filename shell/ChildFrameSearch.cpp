/*
 * Searches an editor for the text of a combo box, as it is typed or on request, and selects the
 * match. Typing, Enter and picks from the list lead through quickSearch() to the static
 * QuickFind(), which works on Scintilla's search target; the outcome goes to showFound(), which
 * colours the box. m_searchStart ties the parts together: the event filter sets it when the box
 * gains focus and puts it back to -1 when focus leaves, and a value below 0 makes QuickFind()
 * start from the selection.
 */
#include "shell/ChildFrameSearch.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <Qsci/qsciscintillabase.h>

namespace {

using S = QsciScintillaBase;

// Scintilla compares bytes, so the text must be in the document's encoding: "é" is two bytes in
// UTF-8 and one in Latin-1.
QByteArray editorBytes(QsciScintillaBase* editor, const QString& text)
{
    return editor->SendScintilla(S::SCI_GETCODEPAGE) == S::SC_CP_UTF8 ? text.toUtf8() : text.toLatin1();
}

QString selectedText(QsciScintillaBase* editor)
{
    const long length = editor->SendScintilla(S::SCI_GETSELECTIONEND) - editor->SendScintilla(S::SCI_GETSELECTIONSTART);
    // One byte more than the selection leaves room for the closing zero that SCI_GETSELTEXT
    // writes.
    QByteArray bytes(int(qMax(0L, length)) + 1, '\0');
    editor->SendScintilla(S::SCI_GETSELTEXT, 0UL, static_cast<void*>(bytes.data()));
    bytes.truncate(int(qstrlen(bytes.constData())));
    return editor->SendScintilla(S::SCI_GETCODEPAGE) == S::SC_CP_UTF8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Scintilla searches backwards when from lies after to; a match moves the target onto itself, a
// miss gives a negative result.
long searchRange(QsciScintillaBase* editor, const QByteArray& bytes, long from, long to)
{
    editor->SendScintilla(S::SCI_SETTARGETSTART, from);
    editor->SendScintilla(S::SCI_SETTARGETEND, to);
    return editor->SendScintilla(S::SCI_SEARCHINTARGET, bytes.size(), bytes.constData());
}

} // namespace

ChildFrameSearch::ChildFrameSearch(QComboBox* box, std::function<QsciScintillaBase*()> activeEditor, QObject* parent)
    : QObject(parent), m_box(box), m_activeEditor(std::move(activeEditor))
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // The box hands focus and keys to its line edit directly: they are watched on the box.
    box->installEventFilter(this);
    // While the box has a start position, each change searches again from it, so lengthening "fo"
    // to "foo" can keep the current match instead of skipping past it.
    connect(box, &QComboBox::editTextChanged, this, [this] {
        if (m_searchStart >= 0)
            quickSearch(true, m_searchStart);
        else if (m_box->currentText().isEmpty())
            showFound(true);
    });
    connect(box, qOverload<int>(&QComboBox::activated), this, [this] { quickSearch(true, m_searchStart); });
}

bool ChildFrameSearch::hasText() const
{
    return m_box && !m_box->currentText().isEmpty();
}

bool ChildFrameSearch::eventFilter(QObject* watched, QEvent* event)
{
    // A box in its destructor is a QComboBox no longer (its focus leaves as it goes): the
    // guard is read only once the watched object is still a box.
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box && box == m_box) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (QsciScintillaBase* editor = m_activeEditor())
                m_searchStart = editor->SendScintilla(S::SCI_GETSELECTIONSTART);
            break;
        case QEvent::FocusOut:
            addToHistory(m_box->currentText());
            m_searchStart = -1;
            break;
        case QEvent::KeyPress:
            if (auto* key = static_cast<QKeyEvent*>(event); key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                searchNext(true);
                // Returning true consumes Enter, so the combo box does not handle the key as well.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ChildFrameSearch::addToHistory(const QString& text)
{
    if (!m_box || text.isEmpty())
        return;
    // Without the block, changing the list would emit editTextChanged and could start a search.
    const bool blocked = m_box->blockSignals(true);
    // Counting down keeps the indexes still to be visited valid after a removal.
    for (int i = m_box->count() - 1; i >= 0; --i)
        if (m_box->itemText(i) == text)
            m_box->removeItem(i);
    m_box->insertItem(0, text);
    m_box->setCurrentIndex(0);
    m_box->setEditText(text);
    m_box->blockSignals(blocked);
}

void ChildFrameSearch::searchNext(bool forward)
{
    if (!m_box)
        return;
    // While the box is being edited it runs its entry, from where the typing started.
    if (m_box->hasFocus()) {
        quickSearch(forward, m_searchStart);
        return;
    }
    if (QsciScintillaBase* editor = m_activeEditor()) {
        editor->setFocus(Qt::OtherFocusReason);
        if (editor->SendScintilla(S::SCI_GETSELECTIONEMPTY) == 0) {
            const QString selected = selectedText(editor);
            if (!selected.isEmpty() && selected.size() <= MaxSelectionTaken)
                addToHistory(selected);
        }
    }
    quickSearch(forward, -1);
}

bool ChildFrameSearch::quickSearch(bool forward, long start)
{
    emit searching();
    QsciScintillaBase* editor = m_activeEditor();
    if (!editor || !m_box)
        return false;
    const bool found = QuickFind(editor, m_box->currentText(), m_matchCase, m_wrap, forward, start);
    // An empty box counts as found for the colour, though the result is false.
    showFound(found || m_box->currentText().isEmpty());
    return found;
}

bool ChildFrameSearch::QuickFind(QsciScintillaBase* editor, const QString& text, bool matchCase, bool wrap, bool forward, long start)
{
    if (text.isEmpty())
        return false;
    const QByteArray bytes = editorBytes(editor, text);
    editor->SendScintilla(S::SCI_SETSEARCHFLAGS, matchCase ? S::SCFIND_MATCHCASE : 0);
    const long length = editor->SendScintilla(S::SCI_GETLENGTH);
    long from = start;
    // With 10 to 13 selected, forward starts at 13 and backward at 10, so the selected match is
    // not hit again.
    if (from < 0)
        from = forward ? editor->SendScintilla(S::SCI_GETSELECTIONEND) : editor->SendScintilla(S::SCI_GETSELECTIONSTART);
    from = qBound(0L, from, length);
    long at = forward ? searchRange(editor, bytes, from, length) : searchRange(editor, bytes, from, 0);
    // The second pass covers the whole document, so the match already selected can be found again
    // when it is the only one.
    if (at < 0 && wrap)
        at = forward ? searchRange(editor, bytes, 0, length) : searchRange(editor, bytes, length, 0);
    if (at < 0)
        return false;
    const long end = editor->SendScintilla(S::SCI_GETTARGETEND);
    editor->SendScintilla(S::SCI_SETSEL, at, end);
    editor->SendScintilla(S::SCI_SCROLLCARET);
    return true;
}

void ChildFrameSearch::showFound(bool found)
{
    m_found = found;
    if (!m_box)
        return;
    // Not found: the box turns pink until the next search finds something.
    m_box->lineEdit()->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #ffc8c8; }"));
}
