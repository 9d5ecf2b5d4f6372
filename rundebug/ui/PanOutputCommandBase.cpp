/*
 * Connects a process runner to the pane's edit: output is appended and opens the edit for typing,
 * a typed line goes back to the process, and the end of the run locks the edit again. It also
 * turns a clicked line into a file position for the navigator. Subclasses install their edit
 * through setCommandEdit, which the typing path depends on.
 */
#include "rundebug/ui/PanOutputCommandBase.h"

#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "rundebug/process/CompilerMessageParser.h"
#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/CompilerPositionNavigator.h"

#include <QTextBlock>
#include <QTextCursor>

PanOutputCommandBase::PanOutputCommandBase(QWidget* parent) : PanOutputBase(parent), m_runner(new ProcessRunner(this))
{
    connect(m_runner, &ProcessRunner::output, this, [this](const QString& text, int kind) {
        appendOutput(text, kind);
        // The program may be waiting for an answer: typing is allowed after its output.
        if (COutputBaseEdit* e = edit()) {
            // Moved behind the text just appended, so program output is never sent back as input.
            e->setInputStart(e->textLength());
            e->setReadOnly(false);
        }
    });
    connect(m_runner, &ProcessRunner::finished, this, [this] {
        if (COutputBaseEdit* e = edit())
            e->setReadOnly(true);
        // The override finishes its work, such as completing the error list, before listeners of
        // the signal hear of the end.
        onCommandFinished();
        emit commandFinished();
    });
}

PanOutputCommandBase::~PanOutputCommandBase()
{
    // The runner is a child, deleted only later by the widget's base destructor, so it is let go
    // while this object is still whole.
    m_runner->abandon();
}

void PanOutputCommandBase::setCommandEdit(COutputBaseEdit* e)
{
    setEdit(e);
    connect(e, &COutputBaseEdit::inputLineEntered, this, &PanOutputCommandBase::sendInputLine);
}

bool PanOutputCommandBase::runCommand(const QString& commandLine, const QString& workingFolder)
{
    return m_runner->start(commandLine, workingFolder);
}

bool PanOutputCommandBase::isRunning() const
{
    return m_runner->isBusy();
}

void PanOutputCommandBase::sendInputLine()
{
    COutputBaseEdit* e = edit();
    if (!e)
        return;
    const int caret = e->textCursor().position();
    // A caret before the input start lies in earlier output, so there is nothing to send.
    if (caret < e->inputStart())
        return;
    QTextCursor range(e->document());
    range.setPosition(e->inputStart());
    range.setPosition(caret, QTextCursor::KeepAnchor);
    QString line = range.selectedText();
    // Qt returns block breaks in a selection as U+2029. With input starting at 120 and the caret
    // at 124 after "yes" and a break, the process receives "yes\n".
    line.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    m_runner->writeInput(line.toUtf8());
    // The next line starts here, so sent text is not sent again.
    e->setInputStart(caret);
}

void PanOutputCommandBase::postProcessEnded(int which, bool flag) const
{
    if (m_noticeTarget)
        MessageLayer::post(m_noticeTarget, MessageIds::ProcessEnded, quintptr(which), flag ? 1 : 0);
}

void PanOutputCommandBase::jumpFromLine(int blockNumber, bool antPrefixed, qint64 textStamp)
{
    if (!edit() || !m_navigator)
        return;
    const std::optional<CompilerJump> jump = FindCompilerJump(linesFrom(blockNumber), 0, antPrefixed);
    if (jump)
        m_navigator->gotoCompilerPosition(jump->file, jump->line - 1, jump->column, textStamp);
}

void PanOutputCommandBase::jumpFromServerLine(int blockNumber)
{
    if (!edit() || !m_navigator)
        return;
    // The server's lines tell the page as it is on disk: no edits to map the line through.
    if (const std::optional<CompilerJump> jump = FindServerMessageJump(linesFrom(blockNumber), 0))
        m_navigator->gotoCompilerPosition(jump->file, jump->line - 1, jump->column, 0);
}

QStringList PanOutputCommandBase::linesFrom(int blockNumber) const
{
    // Only the clicked line and the few after it matter for the caret line.
    QStringList lines;
    QTextBlock block = edit()->document()->findBlockByNumber(blockNumber);
    // Takes up to nine blocks, 40 to 48 for a click on 40, fewer at the document's end and none
    // for an invalid number.
    for (int i = 0; block.isValid() && i <= 8; ++i, block = block.next())
        lines.append(block.text());
    return lines;
}
