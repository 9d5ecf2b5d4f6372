// The member tables a class read fills in one pass, against the tables that declaring
// each member in turn gives; and the descriptors shared between the classes read.

#include "CodeModelFixtures.h"

#include "codemodel/ClassFileErrors.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/ConstPool.h"
#include "codemodel/DescriptorCache.h"
#include "codemodel/GenericSignature.h"
#include "codemodel/JarReader.h"
#include "codemodel/SymbolsLockState.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One table entry copied out by value, so that tables built from different symbol objects can
// still be compared. It keeps three parts of the entry's key and the printed form of its symbol.
struct Row
{
    QString name;
    uint32_t order;
    QString text;
    // Used only for its address, never followed. Two builds have different class objects, so
    // expectSameRows leaves this field out and ownerFirst merely tests it for equality with the
    // owner.
    const void* scope;
};

// Rows come out in the table's own iteration order, which is part of what the tests check. An
// entry with no symbol gives an empty text instead of being followed or dropped.
std::vector<Row> rowsOf(const SymbolsTable& table)
{
    std::vector<Row> rows;
    for (const auto& entry : table)
        rows.push_back({entry.first.name, entry.first.order, entry.second ? entry.second->toString().toCString() : QString(),
                        entry.first.scope});
    return rows;
}

// Compares position by position, so the same members in another order count as a difference. The
// size check guards expected[i] in the loop; being an ASSERT in a helper, it leaves only this
// function, and the calling test goes on to its next check.
void expectSameRows(const std::vector<Row>& actual, const std::vector<Row>& expected, const QString& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what.toStdString();
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << what.toStdString() << " #" << i;
        EXPECT_EQ(actual[i].order, expected[i].order) << what.toStdString() << " " << actual[i].name.toStdString();
        EXPECT_EQ(actual[i].text, expected[i].text) << what.toStdString() << " " << actual[i].name.toStdString();
    }
}

// The shared parent table orders the scopes of one name by their addresses, which differ
// between two builds of the same members: its rows are compared name by name, the owner's
// entries first, each scope's in the table's order.
std::vector<Row> ownerFirst(std::vector<Row> rows, const void* owner)
{
    // The sort has to be stable: rows of one name that are all the owner's, or all not, compare
    // equal and must keep the table's order. For one name, the rows other, owner #1, owner #2
    // become owner #1, owner #2, other, because true > false puts the owner's row first.
    std::stable_sort(rows.begin(), rows.end(), [owner](const Row& a, const Row& b) {
        if (a.name != b.name)
            return a.name < b.name;
        return (a.scope == owner) > (b.scope == owner);
    });
    return rows;
}

// Interleaved overloads, a field and methods of one name, and a parent table that
// already holds entries of the same names in other scopes.
TEST(MemberTables, OnePassFillEqualsDeclaringEachInTurn)
{
    // A named local, so the lock is held to the end of the test and covers the fills, the lookups
    // and the final clears alike.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The flag is true for a field and false for a method. The single field shares its name with
    // the two "size" methods, and the three methods named "a" are spread among other names, so an
    // order kept only between neighbours would show up as a difference.
    const std::vector<std::pair<const char*, bool>> members = {
        {"size", true}, {"b", false}, {"a", false}, {"size", false}, {"a", false}, {"\u00e9t\u00e9", false},
        {"aa", false},  {"a", false}, {"size", false}, {"Zed", false}, {"", false},
    };
    // Builds the same class twice over from one list, differing only in how members get into the
    // tables. The owner and the other class go back through the reference parameters, because
    // their tables and scope addresses are still needed after the lambda returns.
    auto build = [&](bool onePass, SymbolsTable& parent, ClassInfoRef& owner, ClassInfoRef& other) {
        owner = ClassInfoRef(new ClassInfo());
        other = ClassInfoRef(new ClassInfo());
        // The parent is linked before the first member is entered, since the test later expects to
        // find the owner's members in the parent table too.
        owner->fields.setParent(&parent);
        owner->methods.setParent(&parent);
        // Entries of the same names in another scope, entered before.
        for (const char* name : {"a", "size"}) {
            MethodInfoRef m(new MethodInfo(String(name), JavaModifiers()));
            m->parent = other.get();
            parent.add(LSymbolRef(m));
        }
        std::vector<LSymbolRef> fields, methods;
        // Counts every member, the field included, and its parity picks the descriptor. The
        // methods "size" at 3 and 8 thus get "(I)V" and "(Ljava/lang/String;J)I", so swapping them
        // changes the text; "a" at 2 and 4 get the same descriptor, and their rows can differ only
        // by order.
        int i = 0;
        for (const auto& [name, isField] : members) {
            LSymbolRef symbol;
            if (isField)
                symbol = LSymbolRef(new FieldInfo(String(name), JavaModifiers(), JavaType(JavaType::Int)));
            else {
                MethodInfoRef m(new MethodInfo(String(name), JavaModifiers()));
                m->setDescriptor(String(i % 2 ? "(I)V" : "(Ljava/lang/String;J)I"));
                symbol = LSymbolRef(m);
            }
            ++i;
            symbol->generation = GenerationDeclared;
            // The one-pass branch sets the parent itself and only collects the symbol, while the
            // other branch hands the symbol to declareSymbol at once without setting its parent.
            if (onePass) {
                symbol->parent = owner.get();
                (isField ? fields : methods).push_back(symbol);
            } else {
                owner->declareSymbol(symbol, isField ? owner->fields : owner->methods);
            }
        }
        // Each table is filled by a single call once all members are collected, the tables still
        // being empty at that point. Fields go in before methods.
        if (onePass) {
            owner->fields.fillEmpty(owner.get(), fields);
            owner->methods.fillEmpty(owner.get(), methods);
        }
    };
    // The parents are declared before the classes and so are destroyed after them. The classes'
    // tables were given the address of these locals and must not outlive them.
    SymbolsTable parentA, parentB;
    ClassInfoRef a, otherA, b, otherB;
    build(true, parentA, a, otherA);
    build(false, parentB, b, otherB);
    // The class's own tables are compared as they stand, without ownerFirst: they hold the members
    // of one class only, so no scope addresses can affect their order.
    expectSameRows(rowsOf(a->fields), rowsOf(b->fields), QStringLiteral("fields"));
    expectSameRows(rowsOf(a->methods), rowsOf(b->methods), QStringLiteral("methods"));
    expectSameRows(ownerFirst(rowsOf(parentA), a.get()), ownerFirst(rowsOf(parentB), b.get()), QStringLiteral("parent"));
    EXPECT_EQ(a->methods.getCount(), b->methods.getCount());
    EXPECT_EQ(parentA.getCount(), parentB.getCount());
    // The field of a name comes before the methods of that name in the shared parent.
    auto range = parentA.equalRange(String("size"));
    // The parent also holds the "size" method of the other class, which the scope test skips. What
    // is left is the owner's field and its methods from positions 3 and 8, hence three kinds.
    std::vector<int> kinds;
    for (auto it = range.first; it != range.second; ++it)
        if (it->first.scope == a.get())
            kinds.push_back(it->second->getKind());
    EXPECT_EQ(kinds, (std::vector<int>{CodeUnit::KindField, CodeUnit::KindMethod, CodeUnit::KindMethod}));
    // The tables are emptied while both parent tables are still alive and the write lock is still
    // held.
    a->fields.clear();
    a->methods.clear();
    b->fields.clear();
    b->methods.clear();
}

// Real classes with many overloads: the tables of a first read (one pass) equal those of
// a read into a class that already has a member (each member declared in turn).
TEST(MemberTables, JmodClassesReadInOnePassKeepLookupOrder)
{
    const QString jmod = fixtures::jdkHome() + QStringLiteral("/jmods/java.base.jmod");
    // A JDK may be installed without its jmods directory, so a missing file skips the test instead
    // of failing it.
    if (!QFile::exists(jmod))
        GTEST_SKIP() << "no jmods on this machine";
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    JarReader jar{String(jmod)};
    ASSERT_TRUE(jar.open());
    // A jmod archive keeps its class files under "classes/", unlike a plain jar, so the entry
    // names carry that prefix.
    for (const char* entry : {"classes/java/lang/StringBuilder.class", "classes/java/util/Arrays.class",
                              "classes/java/lang/Math.class", "classes/java/lang/Character.class",
                              "classes/java/util/concurrent/ConcurrentHashMap.class"}) {
        // Locating an entry makes it the current one, which readCurrentEntry then reads, so the
        // two calls must stay in this order. A failed ASSERT here ends the whole test, not just
        // this class.
        ASSERT_TRUE(jar.locateFile(String(entry))) << entry;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(jar.readCurrentEntry(bytes)) << entry;
        // Passed in as a null reference, which the parser replaces with the class it read; the
        // seeded class below is passed in already existing.
        ClassInfoRef fresh;
        ASSERT_TRUE(parseClassFileSafely(bytes.data(), bytes.size(), fresh)) << entry;
        ClassInfoRef seeded(new ClassInfo());
        seeded->addField(LSymbolRef(new FieldInfo(String("seed"), JavaModifiers(), JavaType(JavaType::Int))));
        ASSERT_TRUE(parseClassFileSafely(bytes.data(), bytes.size(), seeded)) << entry;
        // The read must have dropped the seed. If it stayed, the seeded field table would have one
        // row more than the fresh one and the comparison below would fail for that reason alone.
        ASSERT_FALSE(seeded->fields.get(String("seed"))) << "the seed is not in the class file";
        expectSameRows(rowsOf(fresh->fields), rowsOf(seeded->fields), QString::fromLatin1(entry));
        expectSameRows(rowsOf(fresh->methods), rowsOf(seeded->methods), QString::fromLatin1(entry));
        // Overloads are looked up in the class file's order.
        if (QLatin1String(entry).endsWith(QLatin1String("StringBuilder.class"))) {
            // The range must not be empty before its first entry is followed, which is why the
            // check on it is an ASSERT. The expected text is that of the first "append" the class
            // declares.
            auto range = fresh->methods.equalRange(String("append"));
            ASSERT_NE(range.first, range.second);
            EXPECT_EQ(range.first->second->toString().toCString(), QStringLiteral("public java.lang.StringBuilder append(java.lang.Object)"));
        }
        // Each member is in the global member index under its class.
        for (const auto& m : fresh->methods) {
            // The index is searched by name only, so the range can hold methods of other classes,
            // and the seeded read has produced an equal method for each of these. Comparing symbol
            // addresses, not texts, shows that this very method is present.
            auto range = getGlobalMemberIndex().equalRange(m.second->name);
            bool found = false;
            for (auto it = range.first; it != range.second && !found; ++it)
                found = it->second.get() == m.second.get();
            EXPECT_TRUE(found) << entry << " " << m.first.name.toStdString();
        }
    }
}

// A descriptor parsed once is handed out again: the same types for every class that uses
// it, parameters appended, invalid texts refused every time.
TEST(DescriptorCacheTest, RepeatedDescriptorsGiveTheParsedTypes)
{
    struct Case
    {
        const char* descriptor;
        bool valid;
    };
    // The refused texts each break the form at another place: no closing parenthesis, no opening
    // one, a class name without its ';', and characters left over after the result.
    const Case cases[] = {
        {"()V", true}, {"(ILjava/lang/String;[[J)Ljava/util/Map$Entry;", true}, {"([Ljava/lang/Object;)Z", true},
        {"(I", false}, {"I)V", false}, {"(Lunterminated)V", false}, {"()VV", false}, {"", false},
    };
    // The second round repeats every text, so that an answer kept from the first, a refusal
    // included, is compared with a direct parse as well.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            // The list given to the cache starts with one type and the list given to the direct
            // parser starts empty. An answer that replaced the contents instead of appending would
            // thus be noticed.
            std::vector<JavaType> expectedParameters, parameters{JavaType(JavaType::Char)};
            JavaType expectedResult(JavaType::NoType), result(JavaType::NoType);
            bool expectedMethod = false, isMethod = false;
            const bool expected = JavaType::parseMethodDescriptor(String(c.descriptor), expectedParameters, expectedResult, expectedMethod);
            const bool valid = DescriptorCache::parseMethod(String(c.descriptor), parameters, result, isMethod);
            EXPECT_EQ(valid, c.valid) << c.descriptor;
            EXPECT_EQ(valid, expected) << c.descriptor;
            EXPECT_EQ(isMethod, expectedMethod) << c.descriptor;
            // The extra one is the type put in beforehand:
            // "(ILjava/lang/String;[[J)Ljava/util/Map$Entry;" has three parameters, so four are
            // expected here. The sizes must agree for refused texts too.
            ASSERT_EQ(parameters.size(), expectedParameters.size() + 1) << c.descriptor;
            EXPECT_EQ(parameters[0].kind, JavaType::Char) << "appended after what was there";
            for (size_t i = 0; i < expectedParameters.size(); ++i)
                EXPECT_EQ(parameters[i + 1].toString().toCString(), expectedParameters[i].toString().toCString()) << c.descriptor;
            // The result is compared only for accepted texts; nothing is required of it after a
            // refusal.
            if (valid)
                EXPECT_EQ(result.toString().toCString(), expectedResult.toString().toCString()) << c.descriptor;
            // Each text is also read as a field type, although none is a proper field descriptor,
            // so the cache must agree with the direct reader on unsuitable input too.
            EXPECT_EQ(DescriptorCache::fieldType(String(c.descriptor)).toString().toCString(),
                      JavaType::fromDescriptor(String(c.descriptor)).toString().toCString())
                << c.descriptor;
        }
    }
    EXPECT_EQ(DescriptorCache::fieldType(String("[Ljava/lang/String;")).toString().toCString(), QStringLiteral("java.lang.String[]"));
}

// Generic signatures read once give the same types with their arguments every time.
TEST(DescriptorCacheTest, RepeatedSignaturesGiveTheReadTypes)
{
    const char* const fieldSignatures[] = {"Ljava/util/List<Ljava/lang/String;>;", "Ljava/util/Map<TK;+TV;>;", "TT;", "[TE;", "L;", ""};
    const char* const methodSignatures[] = {"<T:Ljava/lang/Object;>(TT;)Ljava/util/List<TT;>;", "()Ljava/util/Map$Entry<TK;TV;>;",
                                            "(I)V", "(", "<T:>()TT;", ""};
    // Both loops run twice, so the second round asks again for texts already looked up, malformed
    // ones such as "L;" and "(" among them.
    for (int round = 0; round < 2; ++round) {
        for (const char* signature : fieldSignatures) {
            const JavaType cached = DescriptorCache::genericFieldType(String(signature));
            const JavaType read = GenericSignature::fieldType(String(signature));
            EXPECT_EQ(cached.toString().toCString(), read.toString().toCString()) << signature;
            // The kind is checked besides the text, because a printed form alone need not tell a
            // missing type from a class type with an empty name.
            EXPECT_EQ(cached.kind, read.kind) << signature;
        }
        for (const char* signature : methodSignatures) {
            const JavaType cached = DescriptorCache::genericResultType(String(signature));
            const JavaType read = GenericSignature::methodResultType(String(signature));
            EXPECT_EQ(cached.toString().toCString(), read.toString().toCString()) << signature;
            EXPECT_EQ(cached.kind, read.kind) << signature;
        }
    }
    EXPECT_EQ(DescriptorCache::genericFieldType(String("Ljava/util/List<Ljava/lang/String;>;")).toString().toCString(),
              QStringLiteral("java.util.List<java.lang.String>"));
}


// A descriptor's class name splits at '/' and, in its last part, at '$' into the same
// components each time it is read, alone or inside a method descriptor or a signature;
// a name without its ';' reads to no type.
TEST(DescriptorCacheTest, ClassNamesOfDescriptorsSplitAlikeEveryTime)
{
    struct Case
    {
        const char* descriptor;
        const char* parts; // joined with '|'; null: no type
    };
    // A '$' before the last '/' belongs to its component, so "La$b/C$D$E;" starts with "a$b".
    // Empty components are kept: "La//b$$c;" splits into a, an empty one, b, an empty one and c,
    // which joins to "a||b||c".
    const Case cases[] = {
        {"Ljava/util/Map$Entry;", "java|util|Map|Entry"},
        {"[[Ljava/lang/String;", "java|lang|String"},
        {"La$b/C$D$E;", "a$b|C|D|E"},
        {"La//b$$c;", "a||b||c"},
        {"LTop;", "Top"},
        {"L;", ""},
        {"Ljava/lang/String", nullptr},
        {"L", nullptr},
    };
    // Joining with '|' keeps the component borders visible even where a component itself contains
    // '$'. An empty list and a single empty component both join to an empty text, so "L;" does not
    // tell these two apart.
    const auto joined = [](const JavaType& type) {
        QStringList parts;
        for (int i = 0; i < type.name.size(); ++i)
            parts << type.name.at(i).toCString();
        return parts.join(QLatin1Char('|'));
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const JavaType type = JavaType::fromDescriptor(String(c.descriptor));
            // A text without its ';' must give no type. The rest of the loop body is skipped,
            // since the method descriptor built from such a text would not be valid.
            if (!c.parts) {
                EXPECT_EQ(type.kind, JavaType::NoType) << c.descriptor;
                continue;
            }
            EXPECT_EQ(type.kind, JavaType::ClassType) << c.descriptor;
            EXPECT_EQ(joined(type), QString::fromLatin1(c.parts)) << c.descriptor;
            std::vector<JavaType> parameters;
            JavaType result(JavaType::NoType);
            bool isMethod = false;
            // Both %1 markers are replaced by the one argument: "LTop;" gives "(ILTop;J)LTop;".
            // The name sits between an int and a long, so the reader must stop exactly at its ';'
            // for three parameters to come out, the class at index 1.
            const QString method = QStringLiteral("(I%1J)%1").arg(QLatin1String(c.descriptor));
            ASSERT_TRUE(JavaType::parseMethodDescriptor(String(method), parameters, result, isMethod)) << c.descriptor;
            ASSERT_EQ(parameters.size(), 3u) << c.descriptor;
            EXPECT_EQ(joined(parameters[1]), QString::fromLatin1(c.parts)) << c.descriptor;
            EXPECT_EQ(joined(result), QString::fromLatin1(c.parts)) << c.descriptor;
        }
    }
    EXPECT_EQ(GenericSignature::fieldType(String("Ljava/util/Map$Entry<La$b/C$D;TV;>;")).toString().toCString(),
              QStringLiteral("java.util.Map.Entry<a$b.C.D, V>"));
}

// The texts of a class file's pool, looked up by their bytes, give what their decoded
// texts give: every kind of lookup, asked twice, with non-ASCII names and two byte forms
// of one text; an entry that holds no text raises as reading its text does.
TEST(DescriptorCacheTest, PoolTextsGiveWhatTheirDecodedTextsGive)
{
    // The order matters, since pool entries are numbered from 1 and some are fetched by number
    // below: 4 is the accented field descriptor and 13 the accented class name with "$In". The
    // fifth text writes a NUL character as the bytes C0 80, the sixth as a single zero byte; the
    // sixth needs its explicit length of 14, because a plain C string would end at the first NUL.
    const std::vector<std::string> texts = {
        "(ILjava/lang/String;[[J)Ljava/util/Map$Entry;",
        "()V",
        "(I",
        "Lp/Caf\xc3\xa9;",
        "(Lp/Caf\xc3\xa9;)Lp/A\xc0\x80;",
        std::string("(Lp/A\x00;)Lp/A\x00;", 14),
        "Ljava/util/List<Ljava/lang/String;>;",
        "<T:Ljava/lang/Object;>(TT;)Ljava/util/List<TT;>;",
        "[TE;",
        "I",
        "",
        "java/util/Map$Entry",
        "p/Caf\xc3\xa9$In",
        "a//b$$c$",
    };
    // Eight zero bytes take the place of a class file's magic and version numbers. The count that
    // follows is stored high byte first and is one more than the number of entries: 14 texts and
    // one number make 15 entries, so 16 is written.
    std::vector<uint8_t> bytes{0, 0, 0, 0, 0, 0, 0, 0, uint8_t((texts.size() + 2) >> 8), uint8_t(texts.size() + 2)};
    for (const std::string& text : texts) {
        // A text entry is tag 1, a two-byte length with the high byte first, then the bytes
        // themselves. "()V" is thus written as 1, 0, 3 and its three characters.
        bytes.insert(bytes.end(), {1, uint8_t(text.size() >> 8), uint8_t(text.size())});
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Tag 3 is an integer entry with a four-byte value. It comes last, at index 15, and serves as
    // the entry that holds no text.
    bytes.insert(bytes.end(), {3, 0, 0, 0, 7});
    auto file = std::make_shared<const std::vector<uint8_t>>(bytes);
    // The same bytes are read once with the file's owner passed to the pool and once with a null
    // owner; both pools must answer alike. The second pool asks for texts already looked up
    // through the first.
    for (bool shared : {true, false}) {
        // Reading starts at the entry count, just past the eight leading bytes.
        BytesReader in(file->data() + 8, file->size() - 8);
        antlr_improved::RefCount<ConstPool> pool(new ConstPool());
        pool->read(in, shared ? file : nullptr);
        for (int round = 0; round < 2; ++round) {
            // Runs over the text entries only; the number at the end would raise in getString().
            for (size_t i = 1; i <= texts.size(); ++i) {
                const ConstPoolEntry& entry = pool->get(uint32_t(i));
                const String text = entry.getString();
                const std::string what = "entry " + std::to_string(i) + (shared ? " shared" : " copied");
                std::vector<JavaType> byBytes, byText;
                JavaType resultByBytes(JavaType::NoType), resultByText(JavaType::NoType);
                bool methodByBytes = false, methodByText = false;
                const bool validByText = DescriptorCache::parseMethod(text, byText, resultByText, methodByText);
                EXPECT_EQ(DescriptorCache::parseMethod(entry, byBytes, resultByBytes, methodByBytes), validByText) << what;
                EXPECT_EQ(methodByBytes, methodByText) << what;
                EXPECT_EQ(resultByBytes.toString().toCString(), resultByText.toString().toCString()) << what;
                ASSERT_EQ(byBytes.size(), byText.size()) << what;
                for (size_t p = 0; p < byBytes.size(); ++p)
                    EXPECT_EQ(byBytes[p].toString().toCString(), byText[p].toString().toCString()) << what;
                JavaType resultOfTypes(JavaType::NoType);
                // The types are lent through a pointer, which is null unless the text is a valid
                // method descriptor, as for entry 3, "(I". The caller does not delete the list and
                // here reads it before making another lookup.
                const std::vector<JavaType>* types = DescriptorCache::methodTypes(entry, resultOfTypes);
                ASSERT_EQ(types != nullptr, validByText && methodByText) << what;
                if (types) {
                    ASSERT_EQ(types->size(), byText.size()) << what;
                    for (size_t p = 0; p < byText.size(); ++p)
                        EXPECT_EQ((*types)[p].toString().toCString(), byText[p].toString().toCString()) << what;
                    EXPECT_EQ(resultOfTypes.toString().toCString(), resultByText.toString().toCString()) << what;
                }
                // Every lookup is made on every text, whatever the text is meant to be, so
                // unsuitable input must also give the same answer by bytes as by decoded text.
                EXPECT_EQ(DescriptorCache::fieldType(entry).toString().toCString(), DescriptorCache::fieldType(text).toString().toCString()) << what;
                EXPECT_EQ(DescriptorCache::genericFieldType(entry).toString().toCString(),
                          DescriptorCache::genericFieldType(text).toString().toCString())
                    << what;
                EXPECT_EQ(DescriptorCache::genericResultType(entry).toString().toCString(),
                          DescriptorCache::genericResultType(text).toString().toCString())
                    << what;
                EXPECT_EQ(DescriptorCache::className(entry), QualifiedName(text, true)) << what;
            }
        }
        // The loop only shows that both ways of asking agree, which they would also do if both
        // were wrong. This compares with a fixed text.
        EXPECT_EQ(DescriptorCache::fieldType(pool->get(4)).toString().toCString(), QStringLiteral("p.Caf\u00e9"));
        std::vector<JavaType> parameters;
        JavaType result(JavaType::NoType);
        bool isMethod = false;
        ASSERT_TRUE(DescriptorCache::parseMethod(pool->get(6), parameters, result, isMethod));
        ASSERT_EQ(parameters.size(), 1u);
        EXPECT_EQ(parameters[0].toString().toCString(), result.toString().toCString()) << "two byte forms of one name";
        const ConstPoolEntry& number = pool->get(uint32_t(texts.size() + 1));
        // Runs a lookup that has to throw. The error is thrown as a pointer, so it is caught as
        // one and deleted here; the start of its message shows that it is the error getString()
        // raises. An exception of another type is not caught.
        const auto expectRaisedAsText = [](const auto& read, const char* what) {
            try {
                read();
                ADD_FAILURE() << what;
            } catch (ConstPoolEntryError* error) {
                EXPECT_TRUE(error->getMessage().toCString().startsWith(QStringLiteral("getString() called"))) << what;
                delete error;
            }
        };
        expectRaisedAsText([&] { DescriptorCache::fieldType(number); }, "a number read as a descriptor");
        expectRaisedAsText([&] { DescriptorCache::className(number); }, "a number read as a class name");
        EXPECT_EQ(DescriptorCache::className(pool->get(13)).join(u'.').toCString(), QStringLiteral("p.Caf\u00e9.In"));
    }
}

// Class types of generic signatures: nested types after a type's arguments, arrays,
// wildcards, and malformed texts, read to the types and names they stood for.
TEST(GenericSignatureTest, ClassTypesReadToTheirNamesAndArguments)
{
    struct Case
    {
        const char* signature;
        bool method;
        const char* text;
        // The number of name components, not counting type arguments or array dimensions: java,
        // util, Map and Entry make 4. Zero also means that the signature must be refused, and the
        // kind check below relies on that.
        int parts;
    };
    // Only the arguments of the innermost type are expected in the text:
    // "La/B<Ljava/lang/String;>.C<TT;>.D;" prints as "a.B.C.D" with neither list. '+' prints as "?
    // extends", '-' as "? super" and '*' as a bare "?".
    const Case cases[] = {
        {"Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;", false, "java.util.Map.Entry<K, V>", 4},
        {"La/B<TT;>.C<-TT;>;", false, "a.B.C<? super T>", 3},
        {"Ljava/util/Map$Entry<Ljava/lang/String;[I>;", false, "java.util.Map.Entry<java.lang.String, int[]>", 4},
        {"[[Ljava/util/List<+Ljava/lang/Number;>;", false, "java.util.List<? extends java.lang.Number>[][]", 3},
        {"Ljava/util/List<*>;", false, "java.util.List<?>", 3},
        {"Ljava/util/List<Ljava/lang/String;", false, "", 0},
        {"Ljava/util/List", false, "", 0},
        {"<T:Ljava/lang/Object;>(Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;)La/Outer<TT;>.Inner<TT;>;", true, "a.Outer.Inner<T>", 3},
        {"(La/B<TT;>.C;)[La/B<TT;>.C<TT;>;", true, "a.B.C<T>[]", 3},
        {"La/Outer<TT;>.Inner;", false, "a.Outer.Inner", 3},
        {"()Ljava/util/Map<TK;TV;>.Entry;", true, "java.util.Map.Entry", 4},
        {"La/B<Ljava/lang/String;>.C<TT;>.D;", false, "a.B.C.D", 4},
    };
    for (const Case& c : cases) {
        const JavaType type = c.method ? GenericSignature::methodResultType(String(c.signature)) : GenericSignature::fieldType(String(c.signature));
        EXPECT_EQ(type.toString().toCString(), QString::fromLatin1(c.text)) << c.signature;
        EXPECT_EQ(type.name.size(), c.parts) << c.signature;
        // An array of a class type is also expected to have the class kind, as the "[[" case
        // shows; its dimensions appear only in the text.
        EXPECT_EQ(type.kind, c.parts ? JavaType::ClassType : JavaType::NoType) << c.signature;
    }
}


// A method signature's result is read only when every parameter and type parameter bound
// before it is well formed: each form of type in those places, well formed and not.
TEST(GenericSignatureTest, AResultFollowsOnlyWellFormedParametersAndBounds)
{
    struct Case
    {
        const char* signature;
        const char* result; // empty: no type
    };
    // In refused cases such as "(Q)V" or "(TT)V" the part after ')' is a good result by itself, so
    // a reader that merely skipped ahead to it would answer void. In the first case the '>'
    // closing "Comparable<-TU;>" must not be taken for the end of the type parameters. A bare '*'
    // is a complete argument, but '+' and '-' need a type after them.
    const Case cases[] = {
        {"<T:Ljava/lang/Object;U::Ljava/lang/Comparable<-TU;>;>(TT;[TU;Ljava/util/Map<*+TT;>.Entry<-[I[J>;JD)TT;", "T"},
        {"(Ljava/util/List<TT;>;I)Ljava/lang/String;", "java.lang.String"},
        {"(Ljava/util/List<Ljava/lang/String;>.Inner<TT;>;Z)[Ljava/lang/String;", "java.lang.String[]"},
        {"<T:>()V", "void"},
        {"<T::[I:TU;>(La/B$C<**>;)Z", "boolean"},
        {"(Ljava/util/List<TT;I)V", ""},
        {"(TT)V", ""},
        {"([)V", ""},
        {"(Ljava/util/List<+>;)V", ""},
        {"(Ljava/util/List<->;)V", ""},
        {"(Ljava/util/List;", ""},
        {"(Ljava/util/List<TT;>)V", ""},
        {"(Q)V", ""},
        {"<T:Ljava/lang/Object>()V", ""},
        {"<T:Ljava/lang/Object;:TU>()V", ""},
        {"<:Ljava/lang/Object;>()V", ""},
        {"<T:Ljava/lang/Object;()V", ""},
    };
    for (const Case& c : cases) {
        const JavaType type = GenericSignature::methodResultType(String(c.signature));
        const QString expected = QString::fromLatin1(c.result);
        // No type is turned into an empty text here, so the check does not depend on how such a
        // type prints. A null QString equals an empty one, and "void" stays distinct from a
        // refusal.
        EXPECT_EQ(type.kind == JavaType::NoType ? QString() : type.toString().toCString(), expected) << c.signature;
    }
}

} // namespace
