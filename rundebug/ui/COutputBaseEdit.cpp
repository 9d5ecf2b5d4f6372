/*
 * Guards one text position, m_inputStart, in an edit that holds both program output and typed
 * answers. Keys, input methods and pasted data arrive through separate handlers, which compare the
 * start of the selection with that position before handing the event to QPlainTextEdit. appendText
 * writes through its own cursor and leaves m_inputStart alone, so the owner must move it with
 * setInputStart if the new text is to be protected. Menu commands go through runCommand, which
 * applies the same limit to cutting, pasting and deleting.
 */
#include "rundebug/ui/COutputBaseEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

COutputBaseEdit::COutputBaseEdit(Typing typing, QWidget* parent) : QPlainTextEdit(parent), m_typing(typing)
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    setFont(font);
    // Without an undo history, Ctrl+Z cannot take back output that the program has written.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A drop could move protected text; output panes take no drops.
    setAcceptDrops(false);
    setReadOnly(true);
    // Output lines up as in a console: tab stops every 8 average character widths.
    setTabStopDistance(8 * QFontMetricsF(font).averageCharWidth());
}

QTextCharFormat COutputBaseEdit::formatForKind(int kind)
{
    QTextCharFormat format;
    QColor colour(Qt::black);
    switch (kind) {
    case 1:
        colour = QColor(0x00, 0x80, 0x00);
        break;
    case 2:
        colour = QColor(0x00, 0x00, 0x80);
        format.setFontFamilies({QStringLiteral("Courier")});
        break;
    case 3:
        colour = QColor(0x80, 0x00, 0x00);
        break;
    default:
        break;
    }
    format.setForeground(colour);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontPointSize(7.2);
    return format;
}

int COutputBaseEdit::textLength() const
{
    // The document counts a final paragraph separator that is not part of the text: "abc" has 4
    // characters, so the result is 3, which is also the last caret position.
    return document()->characterCount() - 1;
}

void COutputBaseEdit::appendText(const QString& text, int kind)
{
    if (text.isEmpty())
        return;
    QString clean = text;
    // Line ends are LF in the edit; a carriage return would show as a stray glyph.
    clean.remove(QLatin1Char('\r'));
    const int end = textLength();
    const QTextCursor caret = textCursor();
    const bool caretAtEnd = !caret.hasSelection() && caret.position() == end;
    QScrollBar* bar = verticalScrollBar();
    // Both end checks must come before the insertion, which changes the text length and the scroll
    // maximum. A user who has scrolled up to read is therefore not pulled down by new output.
    const bool scrolledToEnd = bar->value() == bar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(clean, formatForKind(kind));
    if (caretAtEnd) {
        QTextCursor moved = textCursor();
        moved.movePosition(QTextCursor::End);
        setTextCursor(moved);
    }
    if (scrolledToEnd)
        bar->setValue(bar->maximum());
}

void COutputBaseEdit::clearAll()
{
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    clear();
    setReadOnly(readOnly);
    // A start left over from the old text would lie beyond the emptied document: with 500, the
    // caret at 0 would count as before the input and typing would be refused.
    m_inputStart = 0;
}

int COutputBaseEdit::selectionStart() const
{
    return textCursor().selectionStart();
}

bool COutputBaseEdit::canCut() const
{
    const QTextCursor cursor = textCursor();
    // Testing the start is enough, because the rest of the selection lies after it. With the input
    // start at 10, a selection from 8 to 12 is refused and one from 10 to 12 is allowed.
    return cursor.hasSelection() && cursor.selectionStart() >= m_inputStart && !isReadOnly();
}

bool COutputBaseEdit::canCopy() const
{
    return textCursor().hasSelection();
}

bool COutputBaseEdit::canPaste() const
{
    return selectionStart() >= m_inputStart && !isReadOnly();
}

void COutputBaseEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);  // moving and copying only
        return;
    }
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Keys that delete backwards must not reach the protected text from the input start.
    if (key == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord)) {
        // Backspace removes the character before the caret, so the input start itself is refused
        // too: with a start of 10, a caret at 10 would delete protected character 9, while a caret
        // at 11 deletes character 10.
        if (selectionStart() <= m_inputStart)
            return;
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) || key == Qt::Key_Delete ||
        key == Qt::Key_Tab || event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine)) {
        // Delete, Tab and Paste act from the caret onwards, so here a caret exactly at the input
        // start is accepted.
        if (beforeInput())
            return;
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // Enter is tested by key because its text is a control character and not printable. Arrow keys
    // and the like carry no printable text and go straight to the base class.
    const bool typed = enter || (!text.isEmpty() && text.at(0).isPrint());
    if (!typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (beforeInput()) {
        if (m_typing != Typing::Run)
            return;
        // Setting the position also drops the selection, so typing over a selection that reaches
        // into the output replaces nothing; the character goes in at the input start.
        QTextCursor cursor = textCursor();
        cursor.setPosition(m_inputStart);
        setTextCursor(cursor);
    }
    if (enter && m_typing != Typing::Plain) {
        // The line break goes in before the signal, so a receiver finds the completed line in the
        // document.
        textCursor().insertText(QStringLiteral("\n"));
        emit inputLineEntered();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Composed text can arrive without passing keyPressEvent, so the rule for typing before the input
// start is repeated here.
void COutputBaseEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isReadOnly() && beforeInput()) {
        if (m_typing != Typing::Run) {
            event->ignore();
            return;
        }
        QTextCursor cursor = textCursor();
        cursor.setPosition(m_inputStart);
        setTextCursor(cursor);
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// Qt's paste routes end here, including those that bypass keyPressEvent, such as a middle-button
// paste on X11.
void COutputBaseEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || beforeInput())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void COutputBaseEdit::runCommand(int command)
{
    switch (command) {
    case CmdClear:
        clearAll();
        break;
    case CmdCut:
        if (canCut())
            cut();
        break;
    case CmdCopy:
        copy();
        break;
    case CmdPaste:
        if (canPaste())
            paste();
        break;
    case CmdDelete:
        // Removing text through a cursor ignores the read-only state, so canCut is what protects
        // the output here. It is asked again because the edit may have changed since the menu was
        // built.
        if (canCut())
            textCursor().removeSelectedText();
        break;
    case CmdSelectAll:
        selectAll();
        break;
    default:
        break;
    }
}

QMenu* COutputBaseEdit::createOutputMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("OutputBase"));
    const bool clipboardHasText = QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty();
    // An entry with null text stands for a separator. The enabled flags are computed once, as the
    // menu is made.
    const struct {
        int id;
        const char* text;
        bool enabled;
    } items[] = {
        {CmdClear, "Clear", true},          {0, nullptr, false},
        {CmdCut, "Cut", canCut()},          {CmdCopy, "Copy", canCopy()},
        {CmdPaste, "Paste", canPaste() && clipboardHasText},
        {CmdDelete, "Delete", canCut()},    {0, nullptr, false},
        {CmdSelectAll, "Select All", true},
    };
    for (const auto& item : items) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        action->setEnabled(item.enabled);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
    if (m_extendMenu)
        m_extendMenu(menu);
    return menu;
}

void COutputBaseEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createOutputMenu(this);
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        QTextCursor start = textCursor();
        // Opened by keyboard, the menu appears below the start of the selection. Only a copy of
        // the cursor is moved, so the user's selection stays.
        start.setPosition(start.selectionStart());
        at = viewport()->mapToGlobal(cursorRect(start).bottomLeft());
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void COutputBaseEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class moves the caret to the clicked line first; the block number read afterwards
    // counts from 0, so the third line gives 2.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit lineDoubleClicked(textCursor().blockNumber());
}
