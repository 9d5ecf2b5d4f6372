#include "editcontrol/CScintillaCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Objects that watch an edit control as its children (the completion list, the debugger's
// view of an editor) see no event once the control's destruction has begun: the widget's own
// end still sends events (its focus leaves, it is hidden), and a watcher that took the
// control for an edit control then would be wrong about what it holds.

namespace {

// An edit control that tells when its destruction begins.
class EndingControl : public CScintillaCtrl
{
public:
    explicit EndingControl(bool& ending, QWidget* parent) : CScintillaCtrl(parent), m_ending(ending) {}
    ~EndingControl() override { m_ending = true; }

private:
    bool& m_ending;
};

// Counts the events of its control that come after the control's destruction began.
class LateEventCount : public QObject
{
public:
    LateEventCount(QObject* control, const bool& ending, int& late) : QObject(control), m_ending(ending), m_late(late) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_ending)
            ++m_late;
        return QObject::eventFilter(watched, event);
    }

private:
    const bool& m_ending;
    int& m_late;
};

struct LifetimeCase {
    const char* name;
    bool focused;     // the control has the focus when it goes
    bool sibling;     // another control in the window (the focus has somewhere to go)
};

} // namespace

TEST(ControlLifetime, WatchersThatAreItsChildrenSeeNoEventOnceItsDestructionBegins)
{
    const LifetimeCase cases[] = {
        {"focused, alone", true, false},
        {"focused, beside another control", true, true},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        bool ending = false;
        int late = 0;
        auto* control = new EndingControl(ending, &window);
        layout->addWidget(control);
        if (c.sibling)
            layout->addWidget(new CScintillaCtrl(&window));
        auto* watcher = new LateEventCount(control, ending, late);
        control->installEventFilter(watcher);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (c.focused) {
            control->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
        }
        delete control;
        EXPECT_TRUE(ending);
        EXPECT_EQ(late, 0);
    }
}
