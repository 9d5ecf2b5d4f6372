// The engine against real JVMs started with the JDWP agent.
#include "JvmSession.h"

#include <QElapsedTimer>
#include <QRegularExpression>

using namespace jdwp;

namespace {

// Expected lines are looked up by the marker text in Fixture.java instead of being written as
// numbers. Lines may shift in the fixture as long as its markers stay.
int fixtureLine(const char* marker) { return markerLine(QStringLiteral("Fixture.java"), QString::fromLatin1(marker)); }

// Joins the declaring class's simple name, the method text and the current line, as in
// "Fixture.f(int x) line N". The frame, its location and its method are dereferenced unchecked, so
// pass only frames that have all three.
QString frameText(StackFrame* f)
{
    Method* m = f->location()->method();
    return Type::simpleName(m->declaringType()->typeName()) + u'.' + f->methodText()
           + QStringLiteral(" line %1").arg(f->location()->lineNumber());
}

QStringList frameTexts(const QList<StackFrame*>& frames)
{
    QStringList out;
    for (StackFrame* f : frames)
        out << frameText(f);
    return out;
}

} // namespace

TEST(JdwpJvmTest, AttachReadsIdSizesAndCachesTypes)
{
    JvmSession s;
    ASSERT_TRUE(s.start(QStringLiteral("Fixture")));
    EXPECT_TRUE(s.vm->transport().vmStartSeen());
    const IdSizes& sizes = s.vm->idSizes();
    // The ids are read with the sizes the JVM reports, so a size left at zero or misread would
    // misalign later replies. The test accepts 4 or 8 bytes for each.
    for (int size : {sizes.field, sizes.method, sizes.object, sizes.referenceType, sizes.frame})
        EXPECT_TRUE(size == 4 || size == 8) << size;
    // A class the JVM loaded at start, found by signature and shared by the cache.
    Type* string = s.vm->typeOf(QStringLiteral("Ljava/lang/String;"));
    ASSERT_NE(string, nullptr);
    // Pointers are compared, not names: the second lookup must hand back the very same mirror.
    EXPECT_EQ(s.vm->typeOf(QStringLiteral("Ljava/lang/String;")), string);
    EXPECT_EQ(string->typeName(), QStringLiteral("java.lang.String"));
    // The cast gives null both for an unknown type and for one that is not an array, so the
    // assertion after it covers both cases.
    auto* twoDim = dynamic_cast<ArrayType*>(s.vm->typeOf(QStringLiteral("[[I")));
    ASSERT_NE(twoDim, nullptr);
    // One dimension is stripped from "[[I", giving "[I", and the component must be the same cached
    // object that a direct lookup returns.
    EXPECT_EQ(twoDim->componentType(), s.vm->typeOf(QStringLiteral("[I")));
    // A signature no loaded class has gives a null pointer, which callers have to check.
    EXPECT_EQ(s.vm->typeOf(QStringLiteral("LNoSuchClassAnywhere;")), nullptr);
}

TEST(JdwpJvmTest, BreakpointInAClassLoadedLaterStopsAfterItsClassPrepare)
{
    JvmSession s;
    ASSERT_TRUE(s.start(QStringLiteral("Fixture")));
    const int line = markerLine(QStringLiteral("Later.java"), QStringLiteral("later-first"));
    // The class is not loaded yet when the breakpoint is asked for, so it can only take effect
    // once the JVM reports the class as prepared.
    s.breakAt(QStringLiteral("Later"), line);
    LocatableEvent* stop = s.resumeToStop();
    ASSERT_NE(stop, nullptr);
    EXPECT_NE(dynamic_cast<BreakpointEvent*>(stop), nullptr);
    EXPECT_GE(s.prepared_, 1);
    ASSERT_NE(stop->location(), nullptr);
    EXPECT_EQ(stop->location()->lineNumber(), line);
    ReferenceType* later = stop->location()->method()->declaringType();
    EXPECT_EQ(later->signature(), QStringLiteral("LLater;"));
    EXPECT_EQ(later->sourceName(), QStringLiteral("Later.java"));
    // The transport's current thread must follow the stop, being the thread that hit the
    // breakpoint.
    EXPECT_EQ(s.vm->transport().currentThread(), stop->threadId());
    EXPECT_TRUE(s.resumeToDeath());
}

TEST(JdwpJvmTest, LocationsOfALineWithoutCodeMoveToTheNextStatement)
{
    JvmSession s;
    ASSERT_TRUE(s.start(QStringLiteral("Fixture")));
    // Stopping inside main guarantees that Fixture is loaded, so the signature lookup below can
    // find it and its line table can be read.
    s.breakAt(QStringLiteral("Fixture"), fixtureLine("main-g"));
    ASSERT_NE(s.resumeToStop(), nullptr);
    QList<ReferenceType*> types;
    s.vm->classesBySignature(types, QStringLiteral("LFixture;"));
    // A signature can match one class per class loader. Exactly one is required here because the
    // rest of the test reads only types[0].
    ASSERT_EQ(types.size(), 1);
    QList<Location*> locations;
    types[0]->locationsOfLine(locations, fixtureLine("main-blank"));
    // Without this check an empty result would pass, since the loop below would compare nothing.
    ASSERT_FALSE(locations.isEmpty());
    for (Location* loc : locations)
        EXPECT_EQ(loc->lineNumber(), fixtureLine("main-novars"));
    // Line 1 lies before every method: nothing.
    locations.clear();
    // The list was emptied first, so an entry found afterwards can only come from this call.
    types[0]->locationsOfLine(locations, 1);
    EXPECT_TRUE(locations.isEmpty());
}

TEST(JdwpJvmTest, FramesOfAThreeDeepCallWithTheirMethodTexts)
{
    JvmSession s;
    LocatableEvent* stop = s.runTo(QStringLiteral("Fixture"), fixtureLine("f-first"));
    ASSERT_NE(stop, nullptr);
    const QList<StackFrame*> frames = s.frames(stop);
    // Frames run from the innermost outwards. The two callers report the line of the call they are
    // waiting in, not the line after it.
    EXPECT_EQ(frameTexts(frames), QStringList({
        QStringLiteral("Fixture.f(int x) line %1").arg(fixtureLine("f-first")),
        QStringLiteral("Fixture.g(int a, java.lang.String s) line %1").arg(fixtureLine("g-call")),
        QStringLiteral("Fixture.main(java.lang.String[] args) line %1").arg(fixtureLine("main-g"))}));
    const auto f = JvmSession::locals(frames[0]);
    EXPECT_EQ(f.value("x"), QStringLiteral("4"));
    EXPECT_EQ(f.value("y"), QStringLiteral("<none>")); // not live yet: no value
    const auto g = JvmSession::locals(frames[1]);
    EXPECT_EQ(g.value("a"), QStringLiteral("3"));
    EXPECT_EQ(g.value("s"), QStringLiteral("\"s\""));
    // Asked once per thread mirror.
    EXPECT_EQ(s.frames(stop), frames);
}

// A deep stop reads its frames in one command and each method's variable table once; a
// frame's values are read only when its variables are first asked for.
TEST(JdwpJvmTest, ADeepStopReadsValuesOnlyOfTheFramesAskedFor)
{
    JvmSession s;
    // The first argument sets the depth: down runs with n from 120 to 0, which is 121 frames. With
    // stop on top and main at the bottom that makes 123.
    ASSERT_TRUE(s.start(QStringLiteral("Deep"), {QStringLiteral("120"), QStringLiteral("1")}));
    s.breakAt(QStringLiteral("Deep"), markerLine(QStringLiteral("Deep.java"), QStringLiteral("deep-stop")));
    LocatableEvent* stop = s.resumeToStop();
    ASSERT_NE(stop, nullptr);
    // Held by reference so that each packetsNumbered() call reads the live counter. The difference
    // of two readings is the number of packets sent between them.
    const JdwpTransport& t = s.vm->transport();
    quint32 before = t.packetsNumbered();
    const QList<StackFrame*> frames = s.frames(stop);
    ASSERT_EQ(frames.size(), 123); // stop, 121 times down, main
    QStringList texts;
    // The method texts contain parameter names, which come from the variable tables. The 123
    // frames share three methods, so one table request per frame would go far over the limit of 20
    // below.
    for (StackFrame* f : frames)
        texts.append(f->methodText());
    EXPECT_EQ(texts.first(), QStringLiteral("stop(int n)"));
    EXPECT_EQ(texts[60], QStringLiteral("down(int n, java.lang.String tag)"));
    EXPECT_EQ(texts.last(), QStringLiteral("main(java.lang.String[] args)"));
    // Frames, then one variable table per method; line tables may come with the types.
    EXPECT_LT(t.packetsNumbered() - before, 20u);

    before = t.packetsNumbered();
    // Index 0 is stop and index 1 the last down call, so frame i of down holds n = i - 1. Frame 1
    // has n = 0, and frame 100 has n = 99 and local = 3 * 99 = 297.
    const auto deepest = JvmSession::locals(frames[1]);
    const auto upper = JvmSession::locals(frames[100]);
    EXPECT_EQ(deepest.value("n"), QStringLiteral("0"));
    EXPECT_EQ(deepest.value("tag"), QStringLiteral("\"t\""));
    EXPECT_EQ(upper.value("n"), QStringLiteral("99"));
    EXPECT_EQ(upper.value("local"), QStringLiteral("297"));
    // Reading the values of all 123 frames one by one would break this limit. It leaves room for
    // the few extra commands two frames need, such as fetching the text of a string.
    EXPECT_LT(t.packetsNumbered() - before, 20u);
    // Asked again: nothing more is read.
    before = t.packetsNumbered();
    // The returned texts are dropped on purpose; only the packet count matters here.
    JvmSession::locals(frames[100]);
    EXPECT_EQ(t.packetsNumbered(), before);
}

TEST(JdwpJvmTest, LocalsAndFieldsShowTheirDisplayTexts)
{
    JvmSession s;
    LocatableEvent* stop = s.runTo(QStringLiteral("Fixture"), fixtureLine("values-stop"));
    ASSERT_NE(stop, nullptr);
    const QList<StackFrame*> frames = s.frames(stop);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames[0]->methodText(), QStringLiteral("values(long big)"));
    const auto locals = JvmSession::locals(frames[0]);
    // Object ids differ from run to run, so only their form is checked, and the anchor requires
    // the id to end the text.
    const QRegularExpression id(QStringLiteral("\\(id = \\d+\\)$"));
    struct Expect { const char* name; QString text; };
    // These texts must match in full. A byte of -1 is shown as 32-bit hex, 0xffffffff,
    // floating-point values get six decimals, and quotes inside a string are not escaped.
    const Expect exact[] = {
        {"big", "1234567890123"}, {"b", "0xffffffff"}, {"c", "'A'"}, {"flag", "true"},
        {"sh", "-3"}, {"fl", "1.500000"}, {"d", "2.250000"}, {"text", "\"hi \"there\"\""},
        {"nothing", "null"},
    };
    for (const Expect& e : exact)
        EXPECT_EQ(locals.value(e.name), e.text) << e.name;
    // For arrays the length goes into the first pair of brackets and further dimensions stay
    // empty, so a String[][] with three rows starts with "String[3][]".
    const Expect prefixed[] = {
        {"ints", "int[5]"}, {"grid", "String[3][]"}, {"self", "Fixture"}, {"this", "Fixture"},
    };
    for (const Expect& e : prefixed) {
        const QString text = locals.value(e.name);
        EXPECT_TRUE(text.startsWith(e.text + QStringLiteral("(id = ")) && id.match(text).hasMatch())
            << e.name << " " << text.toStdString();
    }
    EXPECT_EQ(locals.value("self"), locals.value("this")); // one mirror per object

    // The array's elements.
    QList<LocalVariable*> vars;
    // locals() yields only texts, so the variables are read again here to reach the value objects
    // themselves.
    frames[0]->variables(vars);
    // Both pointers stay null if the variable is missing or its value has another class, and the
    // assertions below catch either case.
    ArrayReference* ints = nullptr;
    ObjectReference* self = nullptr;
    for (LocalVariable* v : vars) {
        if (v->name() == "ints")
            ints = dynamic_cast<ArrayReference*>(v->value());
        if (v->name() == "self")
            self = dynamic_cast<ObjectReference*>(v->value());
    }
    ASSERT_NE(ints, nullptr);
    QList<Value*> elements;
    ints->getValues(elements);
    QStringList texts;
    for (Value* v : elements)
        texts << (v ? v->getText() : QStringLiteral("<none>"));
    EXPECT_EQ(texts, QStringList({"0", "0", "9", "0", "0"}));

    // The object's class parts: its class, then java.lang.Object.
    ASSERT_NE(self, nullptr);
    QList<Fields*> parts;
    self->fields(parts);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0]->referenceType()->signature(), QStringLiteral("LFixture;"));
    EXPECT_EQ(parts[1]->referenceType()->signature(), QStringLiteral("Ljava/lang/Object;"));
    QHash<QString, QString> fields;
    QList<Field*> list;
    // Instance and static fields are gathered in one list, so the lookups by name below do not
    // depend on which kind a field is.
    parts[0]->instanceFields(list);
    parts[0]->staticFields(list);
    for (Field* f : list)
        fields.insert(f->name(), f->value() ? f->value()->getText() : QStringLiteral("<none>"));
    EXPECT_EQ(fields.value("field"), QStringLiteral("42"));
    EXPECT_EQ(fields.value("name"), QStringLiteral("\"fixture\""));
    EXPECT_EQ(fields.value("counter"), QStringLiteral("7"));
}

TEST(JdwpJvmTest, StepsOverIntoAndOutLandOnTheExpectedLines)
{
    JvmSession s;
    ASSERT_TRUE(s.start(QStringLiteral("Fixture")));
    s.breakAt(QStringLiteral("Fixture"), fixtureLine("main-g"));
    ASSERT_NE(s.resumeToStop(), nullptr);
    struct Step { int depth; const char* method; const char* marker; };
    // Each row starts where the one before it stopped, so the order matters. Stepping out of f
    // lands on g-call again, because the rest of the calling line has still to run; only the next
    // step over reaches g-return.
    const Step steps[] = {
        {StepDepth::Into, "g", "g-call"},
        {StepDepth::Into, "f", "f-first"},
        {StepDepth::Over, "f", "f-return"},
        {StepDepth::Out, "g", "g-call"},
        {StepDepth::Over, "g", "g-return"},
        {StepDepth::Out, "main", "main-g"},
        {StepDepth::Over, "main", "main-values"},
    };
    for (const Step& st : steps) {
        LocatableEvent* e = s.step(st.depth);
        // The test ends at the first missing stop, as every later row would start from the wrong
        // place.
        ASSERT_NE(e, nullptr) << st.marker;
        EXPECT_NE(dynamic_cast<SingleStepEvent*>(e), nullptr) << st.marker;
        ASSERT_NE(e->location(), nullptr) << st.marker;
        EXPECT_EQ(e->location()->method()->name(), QString::fromLatin1(st.method)) << st.marker;
        EXPECT_EQ(e->location()->lineNumber(), fixtureLine(st.marker)) << st.marker;
        // The step request is cleared by its event.
        EXPECT_TRUE(s.vm->eventRequestManager().stepRequests().empty()) << st.marker;
    }
    // With all steps done, no left-over request may stop the program again before it ends.
    EXPECT_TRUE(s.resumeToDeath());
}

TEST(JdwpJvmTest, FrameOfAClassWithoutVariableTablesCostsOnlyItsMethodTheVariables)
{
    JvmSession s;
    LocatableEvent* stop = s.runTo(QStringLiteral("Fixture"), fixtureLine("mark"));
    ASSERT_NE(stop, nullptr);
    const QList<StackFrame*> frames = s.frames(stop);
    ASSERT_GE(frames.size(), 3);
    EXPECT_EQ(frames.first()->methodText(), QStringLiteral("mark(int v)"));
    EXPECT_EQ(JvmSession::locals(frames.first()).value("v"), QStringLiteral("5"));
    // Between the lambda and main stands the frame of a class without variable tables:
    // only "this" (from its frame), no parameter names; the class keeps its other details.
    StackFrame* noVars = nullptr;
    // The frame is searched for by class signature, not by index, so the number of frames around
    // the lambda does not matter. If several matched, the outermost would be kept.
    for (StackFrame* f : frames) {
        if (f->location()->method()->declaringType()->signature() == QStringLiteral("LNoVars;"))
            noVars = f;
    }
    ASSERT_NE(noVars, nullptr);
    Method* twice = noVars->location()->method();
    // Without a variable table the parameter has its type, taken from the method signature, but no
    // name.
    EXPECT_EQ(noVars->methodText(), QStringLiteral("twice(java.lang.Runnable)"));
    // The absence is recorded on the method. The checks below make sure it does not spread to the
    // class, whose source name and line numbers are still available.
    EXPECT_TRUE(twice->variablesAbsent());
    const auto noVarsLocals = JvmSession::locals(noVars);
    EXPECT_EQ(noVarsLocals.keys(), QStringList({"this"}));
    EXPECT_TRUE(noVarsLocals.value("this").startsWith(QStringLiteral("NoVars(id = ")));
    EXPECT_NE(twice->declaringType()->debugInfoState(), ReferenceType::DebugInfoAbsent);
    EXPECT_EQ(twice->declaringType()->sourceName(), QStringLiteral("NoVars.java"));
    EXPECT_EQ(noVars->location()->lineNumber(), markerLine(QStringLiteral("NoVars.java"), QStringLiteral("run")));
    // The frames of the fixture below it keep theirs.
    StackFrame* main = frames.last();
    EXPECT_EQ(main->location()->method()->name(), QStringLiteral("main"));
    const auto mainLocals = JvmSession::locals(main);
    EXPECT_TRUE(mainLocals.contains("args"));
    EXPECT_TRUE(mainLocals.contains("total"));
}

TEST(JdwpJvmTest, ResumeToTheEndGivesTheVmDeathEvent)
{
    JvmSession s;
    ASSERT_TRUE(s.start(QStringLiteral("Fixture")));
    EXPECT_TRUE(s.resumeToDeath());
    auto* death = s.sink.last<VmDeathEvent>();
    ASSERT_NE(death, nullptr);
    // JDWP sends the VM death event unasked with request id 0, so it belongs to no request made
    // here.
    EXPECT_EQ(death->requestId(), 0);
    EXPECT_TRUE(s.debuggee.output().contains("total"));
    // The closing of the connection is reported separately from the death event and may come
    // later, hence the wait. It must be reported exactly once.
    EXPECT_TRUE(waitUntil([&] { return s.sink.closedCount == 1; }));
}

TEST(JdwpJvmTest, DebuggeeKilledMidSessionEndsTheSessionCleanly)
{
    JvmSession s;
    LocatableEvent* stop = s.runTo(QStringLiteral("Fixture"), fixtureLine("f-first"));
    ASSERT_NE(stop, nullptr);
    s.debuggee.kill();
    // The timing starts only after the close has been reported, so the commands below meet a
    // connection already known to be dead.
    EXPECT_TRUE(waitUntil([&] { return s.sink.closedCount == 1; }));
    QElapsedTimer timer;
    timer.start();
    // Commands fail at once rather than after the reply time-out.
    EXPECT_EQ(s.vm->transport().vmResume(), ErrorTimeout);
    QList<StackFrame*> frames;
    stop->thread()->frames(frames);
    EXPECT_TRUE(frames.isEmpty());
    // The limit covers both the resume and the frame request, so neither may sit out a long wait.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(s.vm->transport().isConnected());
}

// A step onto a line that holds a breakpoint brings a step and a breakpoint event. The handler
// reads each stop's frames (commands that wait, while more events may arrive) and frees the
// previous stop's event as the debugger does: it is never called again from inside its own
// waits, and every event it reads is alive.
TEST(JdwpJvmTest, StepOntoABreakpointLineReachesAHandlerThatReadsAndFreesTheStops)
{
    JvmSession s;
    ASSERT_TRUE(s.start(QStringLiteral("Fixture")));
    s.breakAt(QStringLiteral("Fixture"), fixtureLine("main-g"));
    ASSERT_NE(s.resumeToStop(), nullptr);
    // This is the line the step over will land on, so the step and the breakpoint are due at the
    // same place.
    s.breakAt(QStringLiteral("Fixture"), fixtureLine("main-values"));

    // depth counts the handler calls in progress and deepest keeps the highest count. An event
    // delivered while the handler waits for frames would raise it to 2.
    int depth = 0;
    int deepest = 0;
    QStringList stops;
    // Owns the one stop being looked at; giving it a new event destroys the previous one.
    std::unique_ptr<Event> current;
    s.sink.onEvent = [&](Event* e) {
        ++depth;
        deepest = std::max(deepest, depth);
        // Events without a location are left in the sink untouched.
        if (auto* stop = dynamic_cast<LocatableEvent*>(e)) {
            // Take the stop over and free the one before, as the session keeps one current stop.
            for (auto it = s.sink.events.begin(); it != s.sink.events.end(); ++it) {
                // The event is found by address and moved out before its slot is erased, so it
                // survives the erase. The loop must end there, because erasing invalidates the
                // iterator.
                if (it->get() == e) {
                    current = std::move(*it);
                    s.sink.events.erase(it);
                    break;
                }
            }
            // Reading frames comes after the takeover, so the event is owned by current throughout
            // the wait. The previous stop is already gone by then.
            const QList<StackFrame*> frames = s.frames(stop);
            const QString kind = dynamic_cast<SingleStepEvent*>(stop) ? QStringLiteral("step") : QStringLiteral("breakpoint");
            // A stop without frames leaves just its kind in the list, which then fails the
            // comparison below and shows what was missing.
            stops << kind + (frames.isEmpty() ? QString() : QStringLiteral(" %1 line %2").arg(frames.first()->location()->method()->name()).arg(frames.first()->location()->lineNumber()));
        }
        --depth;
    };
    SingleStepRequest* request = s.vm->eventRequestManager().createStepRequest(StepDepth::Over);
    // The request must be enabled before the VM resumes, or the program would run on without
    // stepping. Both calls return 0 on success.
    ASSERT_EQ(request->enable(), 0);
    ASSERT_EQ(s.vm->transport().vmResume(), 0);
    ASSERT_TRUE(waitUntil([&] { return stops.size() >= 2; }, 20000)) << stops.join(u'|').toStdString();
    const QString line = QStringLiteral("main line %1").arg(fixtureLine("main-values"));
    // Two stops are expected for the one line, with the step delivered before the breakpoint.
    EXPECT_EQ(stops, (QStringList{QStringLiteral("step ") + line, QStringLiteral("breakpoint ") + line}));
    EXPECT_EQ(deepest, 1);
    current.reset();
    // The stop handler never sets death_, so it is replaced before the program runs to its end.
    // This also drops its references to the counters and the stop list.
    s.sink.onEvent = [&](Event* e) {
        if (dynamic_cast<VmDeathEvent*>(e))
            s.death_ = true;
    };
    EXPECT_TRUE(s.resumeToDeath());
}
