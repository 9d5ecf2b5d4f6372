#pragma once

#include "resources/ResourceIds.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include <functional>

// The edit of an output pane: text up to the input start is the program's output and stays
// protected; what is typed after it is the user's answer to the running program. Always
// created read-only; the pane makes it writable while a program may read from it.
class COutputBaseEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    // How typing before the input start and Enter behave.
    enum class Typing {
        Plain,  // typing before the input start is ignored; Enter is an ordinary character
        Ant,    // as Plain, and Enter sends the typed line
        Run,    // typing before the input start moves the caret there first; Enter sends the line
    };

    // Menu and toolbar command ids, kept as the actions' data.
    using Command = OutputIds::Command;
    static constexpr Command CmdCopy = OutputIds::CmdCopy, CmdCut = OutputIds::CmdCut, CmdPaste = OutputIds::CmdPaste,
                             CmdDelete = OutputIds::CmdDelete, CmdSelectAll = OutputIds::CmdSelectAll,
                             CmdClear = OutputIds::CmdClear;

    explicit COutputBaseEdit(Typing typing = Typing::Plain, QWidget* parent = nullptr);

    // The character format of an output kind: 0 black, 1 green, 2 navy in "Courier",
    // 3 maroon, anything else black.
    static QTextCharFormat formatForKind(int kind);

    // Appends at the end in the kind's format, without an undo step and without moving
    // the user's caret unless it was at the end.
    void appendText(const QString& text, int kind);
    // Empties the edit; the read-only state is kept and the input start becomes 0.
    virtual void clearAll();

    int inputStart() const { return m_inputStart; }
    void setInputStart(int position) { m_inputStart = position; }
    int textLength() const;
    // The enabling rules of the edit commands.
    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;

    // The context menu "OutputBase" with the edit commands, and the pane's own after them.
    QMenu* createOutputMenu(QWidget* parent);
    // Adds the pane's own commands to the context menu each time it is made.
    void setMenuExtension(std::function<void(QMenu*)> extend) { m_extendMenu = std::move(extend); }

signals:
    // Enter was typed at or after the input start (Ant and Run edits); the line break is in.
    void inputLineEntered();
    // A double click; the caret is on the clicked line.
    void lineDoubleClicked(int blockNumber);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int selectionStart() const;
    bool beforeInput() const { return selectionStart() < m_inputStart; }
    void runCommand(int command);

    Typing m_typing;
    int m_inputStart = 0;
    std::function<void(QMenu*)> m_extendMenu;
};
