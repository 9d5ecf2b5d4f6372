// A replacement inside one line tells the receivers of text changes what a target
// replacement tells them, with the same text and markers afterwards.

#include "editcontrol/CScintillaCtrl.h"

#include <QList>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Sci = QsciScintillaBase;

// Position, type, length, lines added and the text of each text-change notification.
using Change = std::tuple<int, int, int, int, QByteArray>;

struct Recorded {
    QList<Change> changes;
    int before = 0; // notifications that come before a change
    int changed = 0;
};

// A control with the text, a marker on its third line and its notifications recorded.
std::unique_ptr<CScintillaCtrl> controlWith(const QByteArray& text, Recorded& seen)
{
    auto control = std::make_unique<CScintillaCtrl>();
    control->SendMessage(Sci::SCI_SETTEXT, 0, text.constData());
    control->SendMessage(Sci::SCI_MARKERADD, 2, 1);
    QObject::connect(control.get(), &Sci::SCN_MODIFIED, control.get(),
                     [&seen](int position, int type, const char* text, int length, int linesAdded, int, int, int, int, int) {
                         if (type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE))
                             ++seen.before;
                         const int kind = type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT | Sci::SC_PERFORMED_USER);
                         if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                             seen.changes.append({ position, kind, length, linesAdded, QByteArray(text, length) });
                     });
    QObject::connect(control.get(), &Sci::SCEN_CHANGE, control.get(), [&seen] { ++seen.changed; });
    return control;
}

QByteArray textOf(CScintillaCtrl& control)
{
    QByteArray text(int(control.length()), Qt::Uninitialized);
    control.copyRange(0, text.size(), text.data());
    return text;
}

TEST(ReplaceInLine, NotifiesAsATargetReplacementDoes)
{
    const QByteArray text = "class A {\nint a;\n    int b;\n}\n";
    struct Case {
        const char* name;
        int start, end;
        QByteArray with;
    };
    const Case cases[] = {
        { "insert at a line start", 10, 10, "\t" },
        { "delete an indentation", 17, 21, "" },
        { "replace an indentation", 17, 21, "\t" },
        { "nothing", 17, 17, "" },
        { "across lines", 8, 17, "{ " },           // not within a line: the component's own path
        { "a line end in the text", 10, 10, "\n" },
        { "the last line", 28, 29, "x" },
    };
    for (const Case& c : cases) {
        Recorded plain, inLine;
        auto reference = controlWith(text, plain);
        reference->SendMessage(Sci::SCI_SETTARGETSTART, c.start);
        reference->SendMessage(Sci::SCI_SETTARGETEND, c.end);
        reference->SendMessage(Sci::SCI_REPLACETARGET, c.with.size(), c.with.constData());
        auto control = controlWith(text, inLine);
        control->replaceInLine(c.start, c.end, c.with);
        EXPECT_EQ(textOf(*control), textOf(*reference)) << c.name;
        EXPECT_EQ(inLine.changes, plain.changes) << c.name;
        EXPECT_EQ(inLine.before, plain.before) << c.name;
        EXPECT_EQ(inLine.changed, plain.changed) << c.name;
        EXPECT_EQ(control->SendMessage(Sci::SCI_MARKERNEXT, 0, 1 << 1), reference->SendMessage(Sci::SCI_MARKERNEXT, 0, 1 << 1)) << c.name;
        // The receivers' own mask is back in place.
        EXPECT_EQ(control->SendMessage(Sci::SCI_GETMODEVENTMASK), reference->SendMessage(Sci::SCI_GETMODEVENTMASK)) << c.name;
    }
}

TEST(ReplaceInLine, AMaskWithoutTextChangesStaysQuiet)
{
    Recorded seen;
    auto control = controlWith("a\n  b\n", seen);
    control->SendMessage(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_CHANGEMARKER);
    control->replaceInLine(2, 4, "\t");
    EXPECT_EQ(textOf(*control), QByteArray("a\n\tb\n"));
    EXPECT_TRUE(seen.changes.isEmpty());
    EXPECT_EQ(seen.before, 0);
    EXPECT_EQ(control->SendMessage(Sci::SCI_GETMODEVENTMASK), long(Sci::SC_MOD_CHANGEMARKER));
}

} // namespace
