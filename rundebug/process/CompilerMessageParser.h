#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One message of the JDK compiler, as the error list shows and records it.
struct CompilerMessage
{
    QString file;         // the path as written, up to and including ".java"; empty when none
    QString lineText;     // the line number as written
    int line = 0;         // 0 when the message has none
    int column = 1;       // 1-based visual column of the caret (tabs to multiples of 8)
    bool tabInCaretLine = false;
    QString description;
    bool isWarning = false;  // the description begins with "warning", ignoring case

    bool operator==(const CompilerMessage&) const = default;
};

// Cuts the compiler's standard-error text into messages while it arrives. It works on
// whole lines only, so the rows do not depend on how the text was split into reads:
//   path.java:LINE: description     (the message's first line)
//   source excerpt                  (one line)
//   <blanks and tabs>^              (the caret line; ends the message)
// followed by lines of detail (indented) that are not part of the row. A message without
// a location ("error: ..." or "warning: ..." at the start of a line) takes the indented
// lines after it as part of its description and ends at the next line that is not
// indented. Totals and notes never become rows.
class CompilerMessageParser
{
public:
    // Takes the next piece of text and returns the messages completed by it.
    QList<CompilerMessage> parse(const QString& text);
    // End of the output: completes what the last lines started; the parser is empty after.
    QList<CompilerMessage> finish();
    // Forgets everything received.
    void clear();
    // Text received that does not yet end in a line feed.
    const QString& pendingText() const { return m_pending; }

private:
    enum class State { Idle, AfterHeader, AfterExcerpt, Unlocated };
    void takeLine(QString line, QList<CompilerMessage>& done);
    void complete(QList<CompilerMessage>& done);

    QString m_pending;
    State m_state = State::Idle;
    CompilerMessage m_current;
};

// A caret line: nothing but blanks and tabs around one "^".
bool IsCompilerCaretLine(const QString& line);

// A compiler message's first line: the file (up to and including ".java") and its line
// number (> 0). With antPrefixed, a file text holding "]" is cut after the first "]" and
// trimmed (Ant puts the task's name in brackets before each line).
bool MatchCompilerMessageLine(const QString& line, bool antPrefixed, QString* file = nullptr, int* lineNumber = nullptr);

// Where a double click on lines[index] of a build (or Ant) output leads: the message's file,
// its 1-based line, and the 0-based visual column of the caret line found among the next
// 7 (Ant: 4) lines before another message starts; -1 without one.
struct CompilerJump
{
    QString file;
    int line = 0;
    int column = -1;
};
std::optional<CompilerJump> FindCompilerJump(const QStringList& lines, int index, bool antPrefixed);

// Where a double click on lines[index] of the server's output leads: a compiler message as
// in the build output, or the server's report of a page that does not compile or run, as
// the web run writes it: "PATH:LINE: error: message" (PATH absolute, LINE > 0; without
// ":LINE" the page's first line). Column -1.
std::optional<CompilerJump> FindServerMessageJump(const QStringList& lines, int index);
