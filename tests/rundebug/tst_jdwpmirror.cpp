// The debuggee mirror's own logic, without a debuggee: names, display texts, line tables,
// method texts and the value cache.
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace jdwp;

TEST(JdwpMirrorTest, SignaturesGiveJavaTypeNames)
{
    struct Case { const char* signature; int length; const char* name; };
    const Case cases[] = {
        {"I", -1, "int"}, {"Z", -1, "boolean"}, {"J", -1, "long"}, {"V", -1, "void"},
        {"Ljava/lang/String;", -1, "java.lang.String"}, {"LOuter$Inner;", -1, "Outer$Inner"},
        {"[I", -1, "int[]"}, {"[I", 5, "int[5]"}, {"[[Ljava/lang/String;", 3, "java.lang.String[3][]"},
        {"[[D", -1, "double[][]"}, {"Q", -1, ""}, {"", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type::signatureToTypeName(c.signature, c.length), QString::fromLatin1(c.name)) << c.signature;
    EXPECT_EQ(Type::simpleName("java.lang.String[3][]"), QStringLiteral("String[3][]"));
    EXPECT_EQ(Type::simpleName("Outer$Inner"), QStringLiteral("Outer$Inner"));
    EXPECT_EQ(Type::simpleName("int[5]"), QStringLiteral("int[5]"));
}

TEST(JdwpMirrorTest, PrimitiveValuesShowTheirDisplayTexts)
{
    auto bits = [](double d) { quint64 b; std::memcpy(&b, &d, 8); return b; };
    auto fbits = [](float f) { quint32 b; std::memcpy(&b, &f, 4); return quint64(b); };
    VirtualMachine vm;
    struct Case { quint8 tag; quint64 slot; const char* text; };
    const Case cases[] = {
        {'Z', 2, "true"}, {'Z', 0, "false"}, {'B', 0xff, "0xffffffff"}, {'B', 0x10, "0x10"},
        {'B', 0, "0"}, {'C', 'A', "'A'"}, {'C', 0x263a, "'\u263a'"}, {'D', bits(2.5), "2.500000"},
        {'F', fbits(-0.25f), "-0.250000"}, {'I', 0xfffffffb, "-5"},
        {'J', 0x8000000000000000ULL, "-9223372036854775808"}, {'S', 0xfffd, "-3"}, {'V', 0, "void"},
    };
    for (const Case& c : cases) {
        Value* v = vm.mirrorOf(c.tag, c.slot);
        ASSERT_NE(v, nullptr) << c.tag;
        EXPECT_EQ(v->getText(), QString::fromUtf8(c.text)) << char(c.tag);
    }
    EXPECT_EQ(vm.mirrorOf('?', 1), nullptr);
}

TEST(JdwpMirrorTest, ObjectsReadWithTagLAreSharedOtherReadingsAreNot)
{
    VirtualMachine vm; // not connected: every detail command fails at once
    Value* a = vm.mirrorOf('L', 12);
    EXPECT_EQ(vm.mirrorOf('L', 12), a);
    EXPECT_NE(vm.mirrorOf('s', 12), vm.mirrorOf('s', 12));
    EXPECT_NE(vm.mirrorOf('I', 1), vm.mirrorOf('I', 1));
    auto* nothing = dynamic_cast<ObjectReference*>(vm.mirrorOf('L', 0));
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->isNull());
    EXPECT_EQ(nothing->getText(), QStringLiteral("null"));
    QList<Value*> elements;
    auto* nullArray = static_cast<ArrayReference*>(vm.mirrorOf('[', 0));
    nullArray->getValues(elements);
    EXPECT_TRUE(elements.isEmpty());
    // The end of a stop frees them all; the next reading makes a new mirror.
    vm.freeValues();
    EXPECT_EQ(vm.valueCount(), 0u);
    vm.mirrorOf('L', 12);
    EXPECT_EQ(vm.valueCount(), 1u);
}

TEST(JdwpMirrorTest, ArgumentSignaturesSplitTheParameterList)
{
    EXPECT_EQ(Method::argumentSignatures("(I[[Ljava/lang/String;JD)V"),
              QStringList({"I", "[[Ljava/lang/String;", "J", "D"}));
    EXPECT_TRUE(Method::argumentSignatures("()V").isEmpty());
    EXPECT_EQ(Method::argumentSignatures("([Ljava/lang/String;)V"), QStringList({"[Ljava/lang/String;"}));
    // A broken signature yields what could be read.
    EXPECT_EQ(Method::argumentSignatures("(ILbroken"), QStringList({"I"}));
}

namespace {

// A class with two methods and hand-made line tables (no debuggee).
struct TwoMethods
{
    VirtualMachine vm;
    ClassType type{&vm, QStringLiteral("LT;"), 0x1234};
    Method* a = nullptr;
    Method* b = nullptr;

    TwoMethods()
    {
        auto ma = std::make_unique<Method>(0x1111111100000001ULL, QStringLiteral("a"), QStringLiteral("()V"), 0);
        auto mb = std::make_unique<Method>(0x2222222200000002ULL, QStringLiteral("b"), QStringLiteral("(JI)V"), ModifierStatic);
        a = ma.get();
        b = mb.get();
        type.addMethod(std::move(ma));
        type.addMethod(std::move(mb));
        // a: lines 10, 11, (12 has no code), 13; b: 20..22.
        a->addLocation(0, 10);
        a->addLocation(4, 11);
        a->addLocation(9, 13);
        a->addLocation(12, 11); // a second piece of line 11 (a loop's condition)
        b->addLocation(0, 20);
        b->addLocation(3, 21);
        b->addLocation(8, 22);
    }
};

QList<int> lines(const QList<Location*>& list)
{
    QList<int> out;
    for (Location* l : list)
        out << l->lineNumber();
    return out;
}

} // namespace

TEST(JdwpMirrorTest, LocationsOfALine)
{
    TwoMethods t;
    struct Case { int line; QList<int> lines; int count; };
    const Case cases[] = {
        {11, {11, 11}, 2}, // every piece of the line
        {12, {13}, 1},     // no code: the next line with code, though the highest code index is on 11
        {5, {}, 0},        // before every method
        {15, {}, 0},       // between the methods
        {23, {}, 0},       // after the last line
    };
    for (const Case& c : cases) {
        QList<Location*> list;
        t.type.locationsOfLine(list, c.line);
        EXPECT_EQ(lines(list), c.lines) << c.line;
    }
}

TEST(JdwpMirrorTest, LocationOfACodeIndex)
{
    TwoMethods t;
    EXPECT_EQ(t.a->locationOfCodeIndex(4)->lineNumber(), 11);
    EXPECT_EQ(t.a->locationOfCodeIndex(7)->lineNumber(), 11);  // inside line 11's code
    EXPECT_EQ(t.a->locationOfCodeIndex(100)->lineNumber(), 11); // the last piece
    EXPECT_EQ(t.a->firstLocation()->codeIndex(), 0u);
    EXPECT_EQ(t.a->lastLocation()->codeIndex(), 12u);
    Method m(1, "m", "()V", 0);
    m.addLocation(5, 3);
    EXPECT_EQ(m.locationOfCodeIndex(4), nullptr);
}

TEST(JdwpMirrorTest, MethodIdsMatchByTheirLowHalfWithFourByteIds)
{
    TwoMethods t;
    EXPECT_EQ(t.type.methodById(0x2222222200000002ULL), t.b);
    EXPECT_EQ(t.type.methodById(0x0000000000000002ULL), nullptr);
    t.vm.transport().idSizes().method = 4;
    EXPECT_EQ(t.type.methodById(0x0000000000000002ULL), t.b);
    EXPECT_EQ(t.type.methodById(0x9999999900000001ULL), t.a);
}

TEST(JdwpMirrorTest, MethodTextNamesParametersByTheirSlots)
{
    TwoMethods t;
    // b(long, int) is static: slots 0-1 hold the long, 2 the int. The table lists a local
    // first and the parameters in reverse.
    StackFrame frame(&t.vm, 1, 2, t.b->locationOfCodeIndex(3), 3);
    frame.addVariable(std::make_unique<LocalVariable>(&t.vm, 3, "local", "I", 5, 3));
    frame.addVariable(std::make_unique<LocalVariable>(&t.vm, 0, "count", "I", 11, 2));
    frame.addVariable(std::make_unique<LocalVariable>(&t.vm, 0, "total", "J", 11, 0));
    EXPECT_EQ(frame.methodText(), QStringLiteral("b(long total, int count)"));
    // Without variables: the types alone; without parameters: "()".
    StackFrame bare(&t.vm, 1, 3, t.b->locationOfCodeIndex(0), 0);
    EXPECT_EQ(bare.methodText(), QStringLiteral("b(long, int)"));
    StackFrame none(&t.vm, 1, 4, t.a->locationOfCodeIndex(0), 0);
    EXPECT_EQ(none.methodText(), QStringLiteral("a()"));
}

TEST(JdwpMirrorTest, VariableIsLiveFromItsStartForItsLength)
{
    VirtualMachine vm;
    LocalVariable v(&vm, 10, "v", "I", 5, 1);
    for (quint64 c : {9ULL, 15ULL, 16ULL})
        EXPECT_FALSE(v.isLiveAt(c)) << c;
    for (quint64 c : {10ULL, 12ULL, 14ULL})
        EXPECT_TRUE(v.isLiveAt(c)) << c;
    EXPECT_EQ(v.signatureLetter(), 'I');
}

TEST(JdwpMirrorTest, BreakpointRequestIsFoundByItsOwnLocationObjectOnly)
{
    TwoMethods t;
    Location* loc = t.a->locationOfCodeIndex(4);
    Location twin(t.a, loc->codeIndex(), loc->lineNumber());
    EventRequestManager& manager = t.vm.eventRequestManager();
    BreakpointRequest* request = manager.createBreakpointRequest(loc);
    EXPECT_FALSE(request->isEnabled());
    EXPECT_FALSE(manager.deleteBreakpointRequest(&twin));
    // Enabled, its Clear is refused here (no debuggee): it stays.
    request->setEnabled(true);
    EXPECT_FALSE(manager.deleteBreakpointRequest(loc));
    EXPECT_EQ(manager.breakpointRequests().size(), 1u);
    request->setEnabled(false);
    EXPECT_TRUE(manager.deleteBreakpointRequest(loc));
    EXPECT_TRUE(manager.breakpointRequests().empty());
}
