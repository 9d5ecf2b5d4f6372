// The project model's questions as the shell shows them: exactly the buttons asked for.

#include "ShellTestSupport.h"

#include "shell/ShellPrompts.h"

#include <gtest/gtest.h>

namespace {

// Checks two translations that need no window: a question with its button labels into a prompt
// request and the reply back into an answer, and a file filter in the callers' "|" form into Qt's.
// ScriptedPrompts gives the prepared reply and records the request. This helper keeps the buttons
// in order, so a swapped pair fails too.
QStringList labels(const PromptService::Request& r)
{
    QStringList out;
    for (const auto& b : r.buttons)
        out << b.text;
    return out;
}

TEST(ShellPrompts, QuestionsShowExactlyTheirButtonsAndMapTheAnswers)
{
    struct Case {
        bool withCancel;
        int reply;
        QStringList buttons;
        ProjectPrompts::Answer answer;
    } cases[] = {
        {false, PromptService::IDYES, {"Select Compiler", "Cancel"}, ProjectPrompts::Yes},
        {false, PromptService::IDNO, {"Rebuild", "Skip"}, ProjectPrompts::No},
        {false, PromptService::IDCANCEL, {"Rebuild", "Skip"}, ProjectPrompts::No}, // the box closed
        {true, PromptService::IDNO, {"Save ", "Don't Save", "Cancel"}, ProjectPrompts::No},
        {true, PromptService::IDCANCEL, {"Save ", "Don't Save", "Cancel"}, ProjectPrompts::Cancel},
    };
    for (const Case& c : cases) {
        // A new script for each case starts with an empty record, so exactly one request must be
        // counted. IDCANCEL means No when the question has two buttons, and Cancel only when it
        // offers that third choice.
        ScriptedPrompts script;
        script.answers = {c.reply};
        ShellPrompts prompts;
        const ProjectPrompts::Answer a = c.withCancel ? prompts.askYesNoCancel(QStringLiteral("Q"), c.buttons[0], c.buttons[1])
                                                      : prompts.askYesNo(QStringLiteral("Q"), c.buttons[0], c.buttons[1]);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(labels(script.asked.first()), c.buttons);
        EXPECT_EQ(a, c.answer) << c.buttons.join('/').toStdString() << " " << c.reply;
    }
}

} // namespace

namespace {

TEST(ShellPrompts, FileDialogFiltersAreInQtsFormOnce)
{
    // Callers write description|patterns pairs ended by "||". Qt wants the patterns in brackets,
    // split by spaces, with ";;" between filters. Patterns already in the description must not be
    // added twice.
    const struct {
        const char* callers;
        const char* qt;
    } cases[] = {
        {"Text Files (*.cws,*.cpj)|*.cws;*.cpj||", "Text Files (*.cws *.cpj)"},
        {"Java Files (*.java)|*.java|All Files (*.*)|*.*||", "Java Files (*.java);;All Files (*.*)"},
        {"Workspace|*.cws||", "Workspace (*.cws)"},
        {"(*.*)|*.*||", "(*.*)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PromptService::toQtFilter(QString::fromUtf8(c.callers)), QString::fromUtf8(c.qt)) << c.callers;
}

} // namespace
