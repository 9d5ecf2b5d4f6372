// The class-file reader on hand-made class files: what it keeps, what it drops, and how
// it refuses damaged data.

#include "ClassFileBuilder.h"

#include "codemodel/ClassFileErrors.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassFileRecords.h"
#include "codemodel/ConstPool.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

namespace {

using Bytes = ClassFileBuilder::Bytes;

// Holds the outcome of one parse, so that a test can look at the success flag, the class and the
// error text together. The reason is of use only when ok is false.
struct Parsed
{
    bool ok = false;
    ClassInfoRef cls;
    QString reason;
};

Parsed parse(const Bytes& bytes)
{
    // The parse runs under the model's write lock, which is released on return; the tests then
    // look at the result without it.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    Parsed p;
    p.ok = parseClassFileSafely(bytes.data(), bytes.size(), p.cls, &p.reason);
    return p;
}

// A class with a bit of everything: constants of every kind, fields with constant
// values, methods with code, line numbers, local variables, exceptions and inner
// class records.
ClassFileBuilder richClass()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("a/b/Rich");
    b.superClass = b.classRef("a/b/Base");
    b.interfaces.push_back(b.classRef("java/lang/Runnable"));
    uint16_t intConst = b.integer(42);
    // Needs more than 32 bits: the high half is 0x1 and the low half 0x23456789, so losing or
    // swapping a half changes the value.
    uint16_t longConst = b.longValue(0x123456789ULL);
    uint16_t strConst = b.stringRef("hello");

    // 0x0019 is public, static and final together.
    ClassFileBuilder::Member count = b.member(0x0019, "COUNT", "I");
    Bytes cv;
    // A ConstantValue body is just the two-byte pool index of the constant, not the value itself.
    ClassFileBuilder::u2(cv, intConst);
    count.attributes.push_back(b.attribute("ConstantValue", cv));
    b.fields.push_back(count);
    ClassFileBuilder::Member big = b.member(0x0019, "BIG", "J");
    Bytes cvl;
    ClassFileBuilder::u2(cvl, longConst);
    big.attributes.push_back(b.attribute("ConstantValue", cvl));
    b.fields.push_back(big);
    ClassFileBuilder::Member text = b.member(0x0019, "TEXT", "Ljava/lang/String;");
    Bytes cvs;
    ClassFileBuilder::u2(cvs, strConst);
    text.attributes.push_back(b.attribute("ConstantValue", cvs));
    b.fields.push_back(text);
    // Has only the final flag and no synthetic mark, so the reader cannot leave it out on account
    // of its flags.
    b.fields.push_back(b.member(0x0010, "this$0", "La/b/Outer;"));
    // The '$' in the descriptor must come out as a dot in the type's name, java.util.Map.Entry.
    b.fields.push_back(b.member(0x0002, "map", "Ljava/util/Map$Entry;"));

    // The descriptor mixes a primitive, an array and a class, and run(int, long[],
    // java.lang.Object) is expected from it.
    ClassFileBuilder::Member run = b.member(0x0001, "run", "(I[JLjava/lang/Object;)V");
    Bytes lines;
    ClassFileBuilder::u2(lines, 1);
    ClassFileBuilder::u2(lines, 0);
    ClassFileBuilder::u2(lines, 7);
    Bytes locals;
    // One variable, live from offset 0 for a length of 1, which is the whole of codeBody's single
    // instruction. Name, descriptor and slot 0 follow.
    ClassFileBuilder::u2(locals, 1);
    ClassFileBuilder::u2(locals, 0);
    ClassFileBuilder::u2(locals, 1);
    ClassFileBuilder::u2(locals, b.utf8("this"));
    ClassFileBuilder::u2(locals, b.utf8("La/b/Rich;"));
    ClassFileBuilder::u2(locals, 0);
    // The inner attributes are built first, because codeBody writes them with their pool indices
    // already fixed.
    run.attributes.push_back(
        b.attribute("Code", ClassFileBuilder::codeBody({b.attribute("LineNumberTable", lines), b.attribute("LocalVariableTable", locals)})));
    Bytes exceptions;
    ClassFileBuilder::u2(exceptions, 1);
    ClassFileBuilder::u2(exceptions, b.classRef("java/io/IOException"));
    run.attributes.push_back(b.attribute("Exceptions", exceptions));
    b.methods.push_back(run);
    b.methods.push_back(b.member(0x0008, "<clinit>", "()V"));
    b.methods.push_back(b.member(0x0001, "<init>", "()V"));
    // 0x1008 is static with the synthetic bit, unlike helper below, which has the Synthetic
    // attribute but not the bit.
    b.methods.push_back(b.member(0x1008, "access$000", "()V"));
    ClassFileBuilder::Member synthetic = b.member(0x0001, "helper", "()Ljava/lang/String;");
    synthetic.attributes.push_back(b.attribute("Synthetic", {}));
    // A name the format does not define, to show that unknown attributes are kept.
    synthetic.attributes.push_back(b.attribute("Custom", {}));
    b.methods.push_back(synthetic);

    Bytes source;
    ClassFileBuilder::u2(source, b.utf8("Rich.java"));
    b.attributes.push_back(b.attribute("SourceFile", source));
    Bytes inner;
    // One record: the nested class, its outer class, its simple name and its own flags, 0x0009 for
    // public and static.
    ClassFileBuilder::u2(inner, 1);
    ClassFileBuilder::u2(inner, b.classRef("a/b/Rich$In"));
    ClassFileBuilder::u2(inner, b.thisClass);
    ClassFileBuilder::u2(inner, b.utf8("In"));
    ClassFileBuilder::u2(inner, 0x0009);
    b.attributes.push_back(b.attribute("InnerClasses", inner));
    // Has an empty body and stands last, so the file ends with this attribute's length field.
    b.attributes.push_back(b.attribute("Deprecated", {}));
    return b;
}

TEST(ClassFileReader, RichClassKeepsHeaderMembersAndAttributes)
{
    Parsed p = parse(richClass().build());
    ASSERT_TRUE(p.ok) << p.reason.toStdString();
    ClassInfo& c = *p.cls;
    EXPECT_EQ(c.qualifiedName.toString().toCString(), QStringLiteral("a.b.Rich"));
    EXPECT_EQ(c.name.toCString(), QStringLiteral("Rich"));
    EXPECT_EQ(c.superclass.toString().toCString(), QStringLiteral("a.b.Base"));
    ASSERT_EQ(c.interfaces.size(), 1u);
    // The file holds 0x0021; the 0x0020 in it is a mark for the JVM and no modifier of the source.
    EXPECT_EQ(c.modifiers.toAccessFlags(), 0x0001) << "the super bit is cleared";
    EXPECT_EQ(c.sourceFileName.toCString(), QStringLiteral("Rich.java"));
    EXPECT_TRUE(c.deprecated);
    ASSERT_EQ(c.extraMembers.length(), 1);
    EXPECT_EQ(c.extraMembers[0]->toString().toCString(), QStringLiteral("public static class In { file name: a/b/Rich$In.class }"));

    EXPECT_FALSE(c.fields.get(String("this$0"))) << "compiler-made fields stay out";
    EXPECT_FALSE(c.methods.get(String("access$000")));
    EXPECT_TRUE(c.methods.get(String("<init>")));
    EXPECT_TRUE(c.methods.get(String("<clinit>")));
    EXPECT_EQ(FieldInfoRef(c.fields.get(String("COUNT")))->toSourceText(0).toCString(), QStringLiteral("public static final int COUNT = 42;"));
    // The number is printed in decimal, so the expected text is made from the same value rather
    // than typed out.
    EXPECT_EQ(FieldInfoRef(c.fields.get(String("BIG")))->getInitializer()->toString().toCString(), QString::number(0x123456789LL));
    EXPECT_EQ(FieldInfoRef(c.fields.get(String("TEXT")))->getInitializer()->toString().toCString(), QStringLiteral("hello"));
    EXPECT_EQ(FieldInfoRef(c.fields.get(String("map")))->type.name.toString().toCString(), QStringLiteral("java.util.Map.Entry"));

    MethodInfoRef run(c.methods.get(String("run")));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->getDisplayName().toCString(), QStringLiteral("run(int, long[], java.lang.Object)"));
    // Thrown names keep the slashes of the class file, while the names above are given with dots.
    EXPECT_EQ(run->getThrownNames(), std::vector<std::string>{"java/io/IOException"});
    ASSERT_TRUE(run->getCodeInfo());
    // The single byte is the return instruction from codeBody.
    EXPECT_EQ(run->getCodeInfo()->code.size(), 1u);
    ASSERT_EQ(run->getCodeInfo()->lineNumbers.size(), 1u);
    EXPECT_EQ(run->getCodeInfo()->lineNumbers[0].lineNumber, 7);
    ASSERT_EQ(run->getCodeInfo()->localVariables.size(), 1u);
    EXPECT_EQ(run->getCodeInfo()->localVariables[0].toString().toCString(), QStringLiteral("a.b.Rich this"));

    MethodInfoRef helper(c.methods.get(String("helper")));
    ASSERT_TRUE(helper) << "a Synthetic attribute alone does not drop a member";
    EXPECT_TRUE(helper->synthetic);
    // Two attributes were written and one is left: Synthetic became the flag checked above, and
    // the unknown Custom stays in the list.
    ASSERT_EQ(helper->attributes.size(), 1);
    auto custom = antlr_improved::RefCount<AttributeInfo>(helper->attributes.get(0));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name.toCString(), QStringLiteral("Custom"));
    EXPECT_TRUE(custom->data.empty());
}

TEST(ClassFileReader, SuperclassZeroMeansObject)
{
    ClassFileBuilder b;
    // The superclass index keeps its default of zero. The result is java/lang/Object even for that
    // class itself, so code that climbs superclasses cannot count on an empty name at the top.
    b.thisClass = b.classRef("java/lang/Object");
    Parsed p = parse(b.build());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.cls->superclass.toString(true).toCString(), QStringLiteral("java/lang/Object"));
}

TEST(ClassFileReader, WrongMagicGivesNoClassAndNoError)
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    b.magic = 0xCAFEBABF;
    ClassInfoRef cls;
    Bytes bytes = b.build();
    // Calls the parser directly instead of through parse(), so that an exception would reach the
    // check. A wrong magic number is no error here: the call returns and the class stays empty.
    EXPECT_NO_THROW(parseClassFile(bytes.data(), bytes.size(), cls));
    EXPECT_FALSE(cls);
}

// Every strict prefix of a valid file is refused with the reader's own error; nothing
// is read past the data (the sanitizer builds check the "never out of bounds" half).
TEST(ClassFileReader, EveryTruncationIsRejected)
{
    const Bytes full = richClass().build();
    // Makes sure that the whole file is accepted; otherwise the prefixes could be refused for some
    // other reason.
    ASSERT_TRUE(parse(full).ok);
    for (size_t length = 0; length < full.size(); ++length) {
        // Each prefix is copied into storage of its own, so a read past its end leaves the vector
        // instead of finding the rest of the full file. Length 0 tests empty input.
        Bytes prefix(full.begin(), full.begin() + long(length));
        Parsed p = parse(prefix);
        EXPECT_FALSE(p.ok) << "prefix of " << length << " bytes";
        EXPECT_FALSE(p.reason.isEmpty());
    }
}

// One damaged file and the start of the message it must give. make is a function, so the bytes are
// built when the case runs, not when the table is set up.
struct CorruptCase
{
    const char* name;
    Bytes (*make)();
    const char* reasonStart;
};

Bytes hugeAttributeLength()
{
    ClassFileBuilder b = richClass();
    // The body is still empty; only the length written before it is huge. A reader that added it
    // to its position in 32 bits could wrap around and miss the end of the data.
    b.attributes.back().declaredLength = 0xFFFFFFF0u;
    return b.build();
}

Bytes hugeCodeLength()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    ClassFileBuilder::Member m = b.member(1, "f", "()V");
    Bytes code = ClassFileBuilder::codeBody();
    // Offset 4 comes after max_stack and max_locals, two bytes each, and is the high byte of
    // code_length. The length of the Code attribute around it stays right, so the inner length has
    // to be checked by itself.
    code[4] = 0x7F; // code_length 0x7F000001
    m.attributes.push_back(b.attribute("Code", code));
    b.methods.push_back(m);
    return b.build();
}

Bytes hugeUtf8Length()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    // Tag 1 and a length of 65535 with one byte of text; the rest of the file is far shorter than
    // that.
    Bytes e{1, 0xFF, 0xFF, 'a'};
    b.raw(e);
    return b.build();
}

Bytes unknownTag()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    // The message prints the tag as a character, so tag 13 shows as "\r" in the table below.
    b.raw(Bytes{13, 0, 0});
    return b.build();
}

Bytes unicodeTag()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    b.raw(Bytes{2, 0, 0});
    return b.build();
}

Bytes thisClassOutOfRange()
{
    ClassFileBuilder b;
    b.classRef("X");
    // The pool holds two entries here, the text at 1 and the class at 2.
    b.thisClass = 500;
    return b.build();
}

Bytes thisClassWrongKind()
{
    ClassFileBuilder b;
    b.classRef("X");
    // The index is valid but names a text entry. Its tag 1 is the "\x01" at the end of the
    // expected message.
    b.thisClass = b.utf8("NotAClass");
    return b.build();
}

Bytes methodNameOutOfRange()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    ClassFileBuilder::Member m = b.member(1, "f", "()V");
    // Set after member() has made a valid name, so the index is the one thing wrong.
    m.nameIndex = 900;
    b.methods.push_back(m);
    return b.build();
}

Bytes malformedMethodDescriptor()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    // "I" is a valid field type but has no parameter list, which a method descriptor must begin
    // with.
    b.methods.push_back(b.member(1, "f", "I"));
    return b.build();
}

Bytes fieldAttributeNameWrongKind()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    ClassFileBuilder::Member f = b.member(1, "f", "I");
    // The index points at an integer, tag 3. On a field this refuses the whole file, while
    // AttributeLevelErrorsDropOnlyTheAttribute shows that the same mistake on a method costs only
    // the attribute.
    f.attributes.push_back(ClassFileBuilder::Attribute{b.integer(5), {}});
    b.fields.push_back(f);
    return b.build();
}

Bytes poolCountBeyondData()
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    // The reader goes on taking entries from the header bytes behind the pool. Which error ends
    // that depends on those bytes, so the table expects no particular message: its empty text
    // matches any.
    b.poolCountOverride = 0xFFFF;
    return b.build();
}

const CorruptCase corruptCases[] = {
    {"huge attribute length", hugeAttributeLength, "Unexpected end of class file data"},
    {"huge code length", hugeCodeLength, "Unexpected end of class file data"},
    {"huge UTF-8 length", hugeUtf8Length, "Unexpected end of class file data"},
    {"unknown constant tag", unknownTag, "Unknown constant pool tag: \r"},
    {"Unicode constant", unicodeTag, "Not support to read Unicode string in classfile"},
    {"this_class outside the pool", thisClassOutOfRange, "Constant pool index 500 is outside the pool"},
    {"this_class of the wrong kind", thisClassWrongKind, "getClassNameIndex() called on ConstPoolEntry with typecode \x01"},
    {"method name outside the pool", methodNameOutOfRange, "Constant pool index 900 is outside the pool"},
    {"malformed method descriptor", malformedMethodDescriptor, "Malformed method descriptor"},
    {"field attribute name of the wrong kind", fieldAttributeNameWrongKind, "getString() called on ConstPoolEntry with typecode \x03"},
    {"pool count beyond the data", poolCountBeyondData, ""},
};

class CorruptClassFile : public ::testing::TestWithParam<CorruptCase>
{
};

TEST_P(CorruptClassFile, IsRejectedWithTheReadersError)
{
    Parsed p = parse(GetParam().make());
    EXPECT_FALSE(p.ok);
    // A refusal late in the file, such as one in a method, must not leave a half-filled class
    // behind.
    EXPECT_FALSE(p.cls) << "a refused file gives no class";
    EXPECT_TRUE(p.reason.startsWith(QString::fromLatin1(GetParam().reasonStart))) << p.reason.toStdString();
}

// googletest allows only letters, digits and '_' in these names, and they must differ, so two
// cases may not become equal once testNameOf has replaced the other characters.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptClassFile, ::testing::ValuesIn(corruptCases),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) { return testNameOf(info.param.name); });

// Errors of the wrong kind of constant inside one method or code attribute drop that
// attribute only; the rest of the class is read.
TEST(ClassFileReader, AttributeLevelErrorsDropOnlyTheAttribute)
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    ClassFileBuilder::Member f = b.member(1, "f", "I");
    Bytes badValue;
    // The index is in range and only the kind of constant is wrong, so the field stays and loses
    // its initial value.
    ClassFileBuilder::u2(badValue, b.thisClass); // a Class entry is no constant value
    f.attributes.push_back(b.attribute("ConstantValue", badValue));
    b.fields.push_back(f);
    ClassFileBuilder::Member m = b.member(1, "g", "()V");
    m.attributes.push_back(ClassFileBuilder::Attribute{b.integer(9), {1, 2}}); // name index of the wrong kind
    Bytes longSource;
    // The body has four bytes, and the name index takes the first two. The declared length covers
    // all four, so the attribute is well formed from outside and the name must still be read.
    ClassFileBuilder::u2(longSource, b.utf8("X.java"));
    ClassFileBuilder::u2(longSource, 0xABCD); // more than the handler reads
    b.methods.push_back(m);
    b.attributes.push_back(b.attribute("SourceFile", longSource));
    Parsed p = parse(b.build());
    ASSERT_TRUE(p.ok) << p.reason.toStdString();
    FieldInfoRef field(p.cls->fields.get(String("f")));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getInitializer(), nullptr);
    EXPECT_TRUE(p.cls->methods.get(String("g")));
    EXPECT_EQ(p.cls->sourceFileName.toCString(), QStringLiteral("X.java"));
}

TEST(ClassFileReader, CurrentConstantTagsAreReadOpaque)
{
    ClassFileBuilder b;
    b.thisClass = b.classRef("X");
    // A name-and-type entry for the dynamic constants to point at. Both of its indices are 1, the
    // text "X". It gets index 3 itself, after the two entries of classRef.
    uint16_t nat = b.raw(Bytes{12, 0, 1, 0, 1});
    const std::vector<std::pair<Bytes, const char*>> entries = {
        {Bytes{15, 6, 0, 1}, "METHODHANDLE 6 1"},
        {Bytes{16, 0, 1}, "METHODTYPE 1"},
        {Bytes{17, 0, 0, uint8_t(nat >> 8), uint8_t(nat)}, "DYNAMIC 0 "},
        {Bytes{18, 0, 0, uint8_t(nat >> 8), uint8_t(nat)}, "INVOKEDYNAMIC 0 "},
        {Bytes{19, 0, 1}, "MODULE 1"},
        {Bytes{20, 0, 1}, "PACKAGE 1"},
    };
    for (const auto& e : entries)
        b.raw(e.first);
    Bytes bytes = b.build();
    Parsed p = parse(bytes);
    ASSERT_TRUE(p.ok) << p.reason.toStdString();

    // Skips the magic number and the two version fields, 4 + 2 + 2 bytes, because ConstPool::read
    // starts at the pool count.
    BytesReader in(bytes.data() + 8, bytes.size() - 8);
    ConstPool pool;
    pool.read(in);
    // Each of these constants takes one slot, so they follow the name-and-type entry at 4 to 9.
    int first = nat + 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ConstPoolEntry& entry = pool.get(uint32_t(first + int(i)));
        EXPECT_TRUE(entry.toString().toCString().startsWith(QLatin1String(entries[i].second))) << entry.toString().toUtf8();
        // The pool throws a pointer that the catcher has to delete. The inner handler does that
        // and throws an int in its place, so the check passes only for this error type and nothing
        // leaks.
        EXPECT_THROW(
            {
                try {
                    entry.getString();
                } catch (ConstPoolEntryError* e) {
                    delete e;
                    throw 1;
                }
            },
            int);
    }
}

TEST(ConstPool, LongTakesTwoSlotsAndThePlaceholderIsNoText)
{
    ClassFileBuilder b;
    b.utf8("a");
    b.utf8("b");
    b.utf8("c");
    b.utf8("d");
    // Four texts fill 1 to 4, so the long gets 5 and its unused second slot is 6.
    uint16_t l = b.longValue(7);
    ASSERT_EQ(l, 5);
    Bytes bytes = b.build();
    BytesReader in(bytes.data() + 8, bytes.size() - 8);
    ConstPool pool;
    pool.read(in);
    EXPECT_EQ(pool.get(5).toString().toCString(), QStringLiteral("LONG 7"));
    EXPECT_EQ(pool.get(6).tag, ConstPoolEntry::Placeholder);
    try {
        pool.get(6).getString();
        FAIL() << "a placeholder has no text";
    } catch (ConstPoolEntryError* e) {
        QString message = e->getMessage().toCString();
        delete e;
        EXPECT_TRUE(message.startsWith(QLatin1String("getString() called on ConstPoolEntry with typecode ")));
        // The message ends with the entry's tag as a character, and for a placeholder that is
        // 0xFF.
        EXPECT_EQ(message.back(), QChar(0xFF));
    }
}

TEST(ConstPool, CountOfOneIsEmpty)
{
    const uint8_t bytes[] = {0, 1};
    BytesReader in(bytes, sizeof bytes);
    ConstPool pool;
    pool.read(in);
    // The count includes the reserved index 0, so a pool without constants has size 1, and no
    // entry bytes are read after the count.
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.get(0).tag, ConstPoolEntry::Placeholder);
}

TEST(BytesReader, ModifiedUtf8IsDecoded)
{
    // "A", the two-byte zero, U+00E9, and U+1F600 written as a surrogate pair of three-byte forms.
    const uint8_t bytes[] = {'A', 0xC0, 0x80, 0xC3, 0xA9, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    String text = BytesReader::decodeUtf8(bytes, sizeof bytes);
    // C3 A9 gives 0xE9, as 3 * 64 + 0x29. The last six bytes give D83D and DE00, the two UTF-16
    // halves of U+1F600. The zero must stay inside the text and not end it.
    EXPECT_EQ(text.toCString(), QStringLiteral("A") + QChar(0) + QChar(0xE9) + QString::fromUcs4(U"\U0001F600"));
    const uint8_t broken[] = {0xE2, 0x82};
    // A three-byte form cut off after two bytes: each leftover byte becomes one replacement
    // character, and decoding stops at the given size.
    EXPECT_EQ(BytesReader::decodeUtf8(broken, sizeof broken).toCString(), QString(QChar(0xFFFD)) + QChar(0xFFFD));
}

} // namespace
