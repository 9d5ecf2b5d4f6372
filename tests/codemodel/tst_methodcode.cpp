// A method's Code attribute is checked when its class is read and read into a CodeInfo
// only when asked: what is asked for must be what reading it at once gave, and the
// rules for damaged Code attributes (dropped, or the whole class refused) must not move.

#include "ClassFileBuilder.h"

#include "codemodel/ClassFileErrors.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassFileRecords.h"
#include "codemodel/ConstPool.h"
#include "codemodel/JarReader.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using Bytes = ClassFileBuilder::Bytes;
using CodeRef = antlr_improved::RefCount<CodeInfo>;

// Where Debian-style systems keep the JDK 17 module archives. The archive test is skipped if
// java.base.jmod is not there.
const char* const JmodFolder = "/usr/lib/jvm/java-17-openjdk-amd64/jmods/";

std::string keyOf(const MethodInfo& method)
{
    // The result type belongs in the key: a class file may hold two methods with the same name and
    // parameters that differ only in it, as bridge methods do.
    return method.name.toUtf8() + method.getParameterListText(true, false).toUtf8() + " " + method.resultType.toString().toUtf8();
}

std::string bytesOf(const ByteBuffer& buffer)
{
    // The size is passed on, so zero bytes in the code do not cut the text short.
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

// Differences between two readings of one Code attribute, as text ("" when equal).
std::string compareCode(const CodeRef& a, const CodeRef& b)
{
    // Two absent codes count as equal; that is the normal case for abstract and native methods.
    if (!a || !b)
        return a || b ? "one reading has no code" : "";
    if (a->maxStack != b->maxStack || a->maxLocals != b->maxLocals)
        return "max stack or locals";
    if (bytesOf(a->code) != bytesOf(b->code))
        return "bytecode";
    if (a->exceptionTable.size() != b->exceptionTable.size())
        return "handler count";
    for (size_t i = 0; i < a->exceptionTable.size(); ++i) {
        const ExceptionInfo &x = a->exceptionTable[i], &y = b->exceptionTable[i];
        // A handler that catches everything has a null catch type, so the nulls are compared first
        // and the texts only when both sides have one.
        if (x.startPc != y.startPc || x.endPc != y.endPc || x.handlerPc != y.handlerPc || x.catchType.isNull() != y.catchType.isNull()
            || (!x.catchType.isNull() && x.catchType.toUtf8() != y.catchType.toUtf8()))
            return "handler " + std::to_string(i);
    }
    if (a->lineNumbers.size() != b->lineNumbers.size())
        return "line count";
    for (size_t i = 0; i < a->lineNumbers.size(); ++i)
        if (a->lineNumbers[i].startPc != b->lineNumbers[i].startPc || a->lineNumbers[i].lineNumber != b->lineNumbers[i].lineNumber)
            return "line " + std::to_string(i);
    if (a->localVariables.size() != b->localVariables.size())
        return "local count";
    for (size_t i = 0; i < a->localVariables.size(); ++i) {
        const LocalVariableInfo &x = a->localVariables[i], &y = b->localVariables[i];
        if (x.startPc != y.startPc || x.length != y.length || x.slot != y.slot || x.name.toUtf8() != y.name.toUtf8()
            || x.descriptor.toUtf8() != y.descriptor.toUtf8())
            return "local " + std::to_string(i);
    }
    if (a->attributes.size() != b->attributes.size())
        return "attribute count";
    // The attributes nested in the Code attribute are compared in order, by name and by raw bytes.
    for (int i = 0; i < a->attributes.size(); ++i)
        if (a->attributes.get(i)->name.toUtf8() != b->attributes.get(i)->name.toUtf8()
            || bytesOf(a->attributes.get(i)->data) != bytesOf(b->attributes.get(i)->data))
            return "attribute " + std::to_string(i);
    return "";
}

// Every method's Code attribute read at once, through a constant pool that has no class
// file to keep views into (which makes the method reader read the code there and then),
// keyed by the method's name, parameters and result.
std::map<std::string, CodeRef> codeReadAtOnce(const Bytes& file)
{
    // Walks the class file by hand as far as the methods, using the production readers only for
    // the pool and the attributes. Data that ends too early throws a ClassFileParseException
    // pointer, which the damaged cases rely on.
    BytesReader in(file.data(), file.size());
    // Magic number (4 bytes), minor and major version (2 each).
    in.skip(8);
    ConstPool pool;
    pool.read(in);
    // Access flags, this class and superclass, 2 bytes each; the interface indexes that follow are
    // skipped by their count.
    in.skip(6);
    in.skip(uint32_t(in.readU2()) * 2);
    for (uint16_t fields = in.readU2(); fields > 0; --fields) {
        in.skip(6);
        // The field is thrown away. Reading its attributes serves only to bring the reader to the
        // method count.
        FieldInfo field;
        for (uint16_t attributes = in.readU2(); attributes > 0; --attributes)
            readFieldAttribute(pool, in, field);
    }
    std::map<std::string, CodeRef> code;
    for (uint16_t methods = in.readU2(); methods > 0; --methods) {
        in.skip(2);
        const String name = pool.get(in.readU2()).getString();
        const String descriptor = pool.get(in.readU2()).getString();
        MethodInfo method(name, JavaModifiers());
        // Without the descriptor the method has no parameters or result, and keyOf could not tell
        // overloads apart.
        method.setDescriptor(descriptor);
        for (uint16_t attributes = in.readU2(); attributes > 0; --attributes)
            readMethodAttribute(pool, in, method);
        // Methods without code are stored too, with a null reference, so a lookup that finds
        // nothing means a missing method and not missing code.
        code[keyOf(method)] = method.getCodeInfo();
    }
    return code;
}

// Tallies of what was compared, so that the archive test can show it met every part of a Code
// attribute and did not pass on empty data.
struct Totals
{
    int methods = 0, withCode = 0, catchTypes = 0, lines = 0, locals = 0, attributes = 0;
};

// Compares every step-th class of an archive, read both ways. The step should be odd: the counter
// is one past a multiple of it when the way of handing over the bytes is chosen, so step 5 gives
// 1, 6, 11 and alternates, while an even step would give only odd values and leave the copying
// branch untested.
void compareArchive(const QString& archive, int step, Totals& totals)
{
    JarReader jar{String(archive)};
    ASSERT_TRUE(jar.open()) << archive.toStdString();
    std::vector<uint8_t> bytes;
    int entry = 0;
    for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile()) {
        const std::string name = jar.getCurrentNameBytes();
        // The counter is the last operand, so it advances only for class files that pass the name
        // tests; module-info and other entries do not shift the selection. The size test asks for
        // at least one character before ".class".
        if (name.size() < 7 || name.compare(name.size() - 6, 6, ".class") != 0 || name.find("module-info") != std::string::npos
            || entry++ % step != 0)
            continue;
        jar.readCurrentEntry(bytes);
        // Read before the buffer is overwritten below, since this is the reference for everything
        // that follows.
        const std::map<std::string, CodeRef> expected = codeReadAtOnce(bytes);
        ClassInfoRef cls;
        {
            // The write side is held for the parse alone; the code is asked for afterwards,
            // without it.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            // Every other class is given its bytes to keep instead of copying them.
            if (entry % 2)
                ASSERT_TRUE(parseClassFileSafely(std::vector<uint8_t>(bytes), cls)) << name;
            else
                ASSERT_TRUE(parseClassFileSafely(bytes.data(), bytes.size(), cls)) << name;
        }
        cls->constantPool = nullptr; // as the class entry does once it holds the class
        // Overwriting is stricter than clearing: a view left pointing into this buffer would now
        // deliver 0xFF bytes and show up in the comparison.
        bytes.assign(bytes.size(), 0xFF); // the caller's copy of the file is gone too
        // This entry is a member of the class and hides the counter of the same name outside the
        // loop.
        for (const auto& entry : cls->methods) {
            MethodInfoRef method(entry.second);
            ASSERT_TRUE(method);
            const auto found = expected.find(keyOf(*method));
            ASSERT_NE(found, expected.end()) << name << " " << keyOf(*method);
            const CodeRef asked = method->getCodeInfo();
            EXPECT_EQ(compareCode(asked, found->second), "") << name << " " << keyOf(*method);
            // The second request must give the same content as the first, whether or not it is
            // read anew.
            EXPECT_EQ(compareCode(method->getCodeInfo(), asked), "") << "asked twice: " << name << " " << keyOf(*method);
            ++totals.methods;
            if (!asked)
                continue;
            ++totals.withCode;
            for (const ExceptionInfo& handler : asked->exceptionTable)
                totals.catchTypes += handler.catchType.isNull() ? 0 : 1;
            totals.lines += int(asked->lineNumbers.size());
            totals.locals += int(asked->localVariables.size());
            totals.attributes += asked->attributes.size();
        }
    }
}

// Real class files of the JDK: the code asked for equals the code read at once, method
// by method, long after the bytes handed to the reader are gone.
TEST(MethodCode, CodeAskedForEqualsCodeReadAtOnceInJdkClasses)
{
    // The comparison needs a real JDK, so a machine without one skips it instead of failing.
    if (!QFile::exists(QString::fromLatin1(JmodFolder) + QStringLiteral("java.base.jmod")))
        GTEST_SKIP() << "no JDK 17 jmods";
    Totals totals;
    // Sampling keeps the run short. Both steps are odd, as the alternation in compareArchive
    // needs.
    compareArchive(QString::fromLatin1(JmodFolder) + QStringLiteral("java.base.jmod"), 5, totals);
    compareArchive(QString::fromLatin1(JmodFolder) + QStringLiteral("java.desktop.jmod"), 17, totals);
    // The comparison covered what a Code attribute holds.
    EXPECT_GT(totals.withCode, 5000);
    EXPECT_LT(totals.withCode, totals.methods) << "abstract and native methods have none";
    EXPECT_GT(totals.catchTypes, 100);
    EXPECT_GT(totals.lines, 10000);
    EXPECT_GT(totals.locals, 100);
    EXPECT_GT(totals.attributes, 1000);
}

// One way to damage a Code attribute and what reading must make of it. When classRead is false,
// the remaining expectations are not looked at.
struct DamagedCodeCase
{
    const char* name;
    // Adds the methods "f" (the case) and "g" (plain) to the class.
    void (*make)(ClassFileBuilder& b);
    bool classRead;
    bool fHasCode;
    size_t fLines;  // line numbers of f's code when it has code
    size_t fLocals; // local variables of f's code when it has code
};

// Body of a Code attribute with one exception handler: stack 2, locals 1, two bytes of code (nop
// and return), then a handler covering 0 to 1 with its target at 1. The catch type is the
// caller's, so it can be a valid class, a wrong kind of constant or an index outside the pool. No
// nested attributes follow.
Bytes withHandler(uint16_t catchType)
{
    Bytes c;
    ClassFileBuilder::u2(c, 2);
    ClassFileBuilder::u2(c, 1);
    ClassFileBuilder::u4(c, 2);
    ClassFileBuilder::u1(c, 0x00);
    ClassFileBuilder::u1(c, 0xB1);
    ClassFileBuilder::u2(c, 1);
    for (uint16_t v : {0, 1, 1})
        ClassFileBuilder::u2(c, v);
    ClassFileBuilder::u2(c, catchType);
    ClassFileBuilder::u2(c, 0);
    return c;
}

Bytes lineTable(uint16_t declared, uint16_t present)
{
    Bytes lines;
    ClassFileBuilder::u2(lines, declared);
    for (uint16_t i = 0; i < present; ++i) {
        ClassFileBuilder::u2(lines, i);
        ClassFileBuilder::u2(lines, 10 + i);
    }
    return lines;
}

// One local variable of type int in slot 0, valid over one byte of code. The name index is the
// caller's, so that it can point at a constant that is not text.
Bytes localTable(ClassFileBuilder& b, uint16_t nameIndex)
{
    Bytes locals;
    ClassFileBuilder::u2(locals, 1);
    for (uint16_t v : {0, 1})
        ClassFileBuilder::u2(locals, v);
    ClassFileBuilder::u2(locals, nameIndex);
    ClassFileBuilder::u2(locals, b.utf8("I"));
    ClassFileBuilder::u2(locals, 0);
    return locals;
}

// The plain method g comes after f on purpose: it can be read properly only if the reader stands
// at the right place once f's damaged code has been dealt with.
void addMethods(ClassFileBuilder& b, const std::vector<ClassFileBuilder::Attribute>& fAttributes)
{
    ClassFileBuilder::Member f = b.member(1, "f", "()V");
    f.attributes = fAttributes;
    b.methods.push_back(f);
    ClassFileBuilder::Member g = b.member(1, "g", "()V");
    g.attributes.push_back(b.attribute("Code", ClassFileBuilder::codeBody()));
    b.methods.push_back(g);
}

const DamagedCodeCase damagedCodeCases[] = {
    {"handler of a named class", [](ClassFileBuilder& b) { addMethods(b, {b.attribute("Code", withHandler(b.classRef("java/lang/Exception")))}); },
     true, true, 0, 0},
    {"catch type of the wrong kind drops the code",
     [](ClassFileBuilder& b) { addMethods(b, {b.attribute("Code", withHandler(b.utf8("java/lang/Exception")))}); }, true, false, 0, 0},
    {"catch type outside the pool drops the code", [](ClassFileBuilder& b) { addMethods(b, {b.attribute("Code", withHandler(700))}); },
     true, false, 0, 0},
    {"catch type naming no text drops the code",
     [](ClassFileBuilder& b) {
         Bytes classOfNumber{7, 0, 0};
         // A hand-made Class constant (tag 7) whose name index points at an integer instead of
         // text. The integer is added first because its index, high byte first, has to be written
         // into the raw bytes.
         const uint16_t number = b.integer(3);
         classOfNumber[1] = uint8_t(number >> 8);
         classOfNumber[2] = uint8_t(number);
         addMethods(b, {b.attribute("Code", withHandler(b.raw(classOfNumber)))});
     },
     true, false, 0, 0},
    {"local name of the wrong kind drops the local table only",
     [](ClassFileBuilder& b) {
         // The local table's name points at an integer. The line table before it must survive,
         // hence two lines and no locals expected.
         const uint16_t number = b.integer(3);
         addMethods(b, {b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(2, 2)),
                                                                        b.attribute("LocalVariableTable", localTable(b, number))}))});
     },
     true, true, 2, 0},
    {"local table read", [](ClassFileBuilder& b) {
         addMethods(b, {b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LocalVariableTable", localTable(b, b.utf8("x")))}))});
     },
     true, true, 0, 1},
    {"line table shorter than its count refuses the class",
     [](ClassFileBuilder& b) {
         // Here the data runs out inside the table, so the class is refused as a whole and not
         // just the attribute dropped.
         addMethods(b, {b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(3, 1))}))});
     },
     false, false, 0, 0},
    {"code shorter than its handler table refuses the class",
     [](ClassFileBuilder& b) {
         Bytes code = withHandler(b.classRef("java/lang/Exception"));
         // Cuts off the catch type and the attribute count, 2 bytes each, so the attribute ends in
         // the middle of its only handler.
         code.resize(code.size() - 4);
         addMethods(b, {b.attribute("Code", code)});
     },
     false, false, 0, 0},
    {"code attribute name of the wrong kind drops only the inner attribute",
     [](ClassFileBuilder& b) {
         // The first nested attribute has an integer where its name should be and is skipped by
         // its length; the proper line table after it is still read, which gives the one line
         // expected.
         addMethods(b, {b.attribute("Code", ClassFileBuilder::codeBody({ClassFileBuilder::Attribute{b.integer(4), lineTable(1, 1)},
                                                                        b.attribute("LineNumberTable", lineTable(1, 1))}))});
     },
     true, true, 1, 0},
    {"a later Code attribute replaces the earlier",
     [](ClassFileBuilder& b) {
         // One line in the first Code attribute and three in the second, so the expected three can
         // come only from the later one.
         addMethods(b, {b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(1, 1))})),
                        b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(3, 3))}))});
     },
     true, true, 3, 0},
    {"a dropped later Code attribute keeps the earlier",
     [](ClassFileBuilder& b) {
         // The later attribute names a text constant as its catch type and is dropped, so the
         // single line of the earlier one must remain.
         addMethods(b, {b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(1, 1))})),
                        b.attribute("Code", withHandler(b.utf8("NotAClass")))});
     },
     true, true, 1, 0},
};

class DamagedCode : public ::testing::TestWithParam<DamagedCodeCase>
{
};

// Each case as reading the code at once decided it, and the code asked for later equal
// to that reading.
TEST_P(DamagedCode, IsDroppedOrRefusedAsReadingItAtOnceDid)
{
    const DamagedCodeCase& c = GetParam();
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    c.make(b);
    const Bytes bytes = b.build();
    ClassInfoRef cls;
    QString reason;
    {
        // Only the parse runs under the write lock; the scope ends before the code is asked for.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ASSERT_EQ(parseClassFileSafely(bytes.data(), bytes.size(), cls, &reason), c.classRead) << reason.toStdString();
    }
    if (!c.classRead) {
        // Refusal in these cases is about data running out, so the reason must say so; another
        // message would mean that the class failed for a different cause.
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Unexpected end of class file data"))) << reason.toStdString();
        try {
            codeReadAtOnce(bytes);
            ADD_FAILURE() << "reading the code at once refused the class too";
        } catch (ClassFileParseException* error) {
            // The exception is thrown as a pointer, so the handler has to delete it.
            delete error;
        }
        return;
    }
    // The expected result comes from the direct reading as well as from the table, so a case fails
    // if either way changes its mind.
    const std::map<std::string, CodeRef> atOnce = codeReadAtOnce(bytes);
    MethodInfoRef f(cls->methods.get(String("f"))), g(cls->methods.get(String("g")));
    ASSERT_TRUE(f);
    ASSERT_TRUE(g);
    const CodeRef code = f->getCodeInfo();
    EXPECT_EQ(bool(code), c.fHasCode);
    EXPECT_EQ(compareCode(code, atOnce.at(keyOf(*f))), "");
    if (code) {
        EXPECT_EQ(code->lineNumbers.size(), c.fLines);
        EXPECT_EQ(code->localVariables.size(), c.fLocals);
    }
    ASSERT_TRUE(g->getCodeInfo()) << "the next method is read on";
    // The one byte is g's own bytecode, which shows that the reader did not pick up anything left
    // over from f.
    EXPECT_EQ(g->getCodeInfo()->code.size(), 1u);
}

// gtest accepts only letters, digits and underscores in test names, so the case texts, which
// contain spaces, go through testNameOf.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedCode, ::testing::ValuesIn(damagedCodeCases),
                         [](const ::testing::TestParamInfo<DamagedCodeCase>& info) { return testNameOf(info.param.name); });

// Reading a class again into the class already read (an archive that changed) keeps the
// code of each method its own.
TEST(MethodCode, ClassReadAgainAnswersWithItsNewCode)
{
    // Gives f the stated number of lines, or no code at all, and h one line more, so that code
    // mixed up between the two methods shows in the count.
    auto build = [](uint16_t lines, bool fHasCode) {
        ClassFileBuilder b;
        b.thisClass = b.classRef("X");
        ClassFileBuilder::Member f = b.member(1, "f", "()V");
        if (fHasCode)
            f.attributes.push_back(b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(lines, lines))})));
        b.methods.push_back(f);
        ClassFileBuilder::Member h = b.member(1, "h", "(I)I");
        h.attributes.push_back(b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lineTable(lines + 1, lines + 1))})));
        b.methods.push_back(h);
        return b.build();
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef cls;
    const Bytes first = build(2, true);
    ASSERT_TRUE(parseClassFileSafely(first.data(), first.size(), cls));
    MethodInfoRef f(cls->methods.get(String("f")));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->getCodeInfo());
    // Asking now matters: f's code has already been read once when the class is parsed again, and
    // that earlier answer must not come back afterwards.
    EXPECT_EQ(f->getCodeInfo()->lineNumbers.size(), 2u);

    const Bytes second = build(4, true);
    ASSERT_TRUE(parseClassFileSafely(second.data(), second.size(), cls));
    MethodInfoRef f2(cls->methods.get(String("f"))), h2(cls->methods.get(String("h")));
    ASSERT_TRUE(f2);
    ASSERT_TRUE(h2);
    ASSERT_TRUE(f2->getCodeInfo());
    EXPECT_EQ(f2->getCodeInfo()->lineNumbers.size(), 4u);
    ASSERT_TRUE(h2->getCodeInfo());
    // h is built with one line more than f: 4 + 1 = 5.
    EXPECT_EQ(h2->getCodeInfo()->lineNumbers.size(), 5u);
    EXPECT_EQ(h2->getParameterCount(), 1);

    // f is now without code while h keeps its own, with 1 + 1 = 2 lines, so losing one method's
    // code must not disturb the other's.
    const Bytes third = build(1, false);
    ASSERT_TRUE(parseClassFileSafely(third.data(), third.size(), cls));
    ASSERT_TRUE(cls->methods.get(String("f")));
    MethodInfoRef h3(cls->methods.get(String("h")));
    ASSERT_TRUE(h3);
    ASSERT_TRUE(h3->getCodeInfo());
    EXPECT_EQ(h3->getCodeInfo()->lineNumbers.size(), 2u);
}

// Thrown class names come out as UTF-8 whatever the class file's own byte form: ASCII
// names as they stand, others decoded (a two-byte zero of the file is a plain zero).
TEST(MethodCode, ThrownNamesAreUtf8)
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    ClassFileBuilder::Member f = b.member(1, "f", "()V");
    Bytes exceptions;
    ClassFileBuilder::u2(exceptions, 3);
    // Three spellings: plain ASCII, a two-byte letter that is the same in UTF-8, and C0 80, the
    // class file's form of a zero character.
    for (const std::string name : {"java/io/IOException", "p/Caf\xc3\xa9", "p/A\xc0\x80"})
        ClassFileBuilder::u2(exceptions, b.classRef(name));
    f.attributes.push_back(b.attribute("Exceptions", exceptions));
    b.methods.push_back(f);
    const Bytes bytes = b.build();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef cls;
    ASSERT_TRUE(parseClassFileSafely(bytes.data(), bytes.size(), cls));
    MethodInfoRef method(cls->methods.get(String("f")));
    ASSERT_TRUE(method);
    // The last name holds a real zero, so it is built with an explicit length of 4; from the
    // literal alone the string would end after "p/A".
    EXPECT_EQ(method->getThrownNames(), (std::vector<std::string>{"java/io/IOException", "p/Caf\xc3\xa9", std::string("p/A\0", 4)}));
}

} // namespace
