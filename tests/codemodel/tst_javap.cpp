// Classes compiled by this JDK's compiler, read into the model and compared with what
// javap reports for the same files.

#include "JavaTools.h"

#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassFileRecords.h"
#include "codemodel/Delta.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// These words may count for a method, and the list below does the same for a field. Together they
// settle how a shared flag bit is read: 0x0040 is volatile on a field but marks a bridge method,
// and 0x0080 is transient on a field but marks variable arguments on a method. keywordsOf must
// therefore drop those two words for methods.
const QStringList MethodKeywords = {"public", "private", "protected", "static", "final", "synchronized", "native", "abstract"};
const QStringList FieldKeywords = {"public", "private", "protected", "static", "final", "volatile", "transient"};

// Turns access flags into the text that javapMembers builds from the printed words. A bit yields
// its word only if the list for that kind of member has it: 0x0019 becomes "final public static",
// and 0x0041 on a method just "public".
QString keywordsOf(uint16_t flags, bool method)
{
    static const std::pair<uint16_t, const char*> bits[] = {{0x0001, "public"}, {0x0002, "private"}, {0x0004, "protected"},
                                                            {0x0008, "static"}, {0x0010, "final"}, {0x0020, "synchronized"},
                                                            {0x0040, "volatile"}, {0x0080, "transient"}, {0x0100, "native"},
                                                            {0x0400, "abstract"}};
    QStringList words;
    for (const auto& [bit, word] : bits)
        if ((flags & bit) && (method ? MethodKeywords : FieldKeywords).contains(QLatin1String(word)))
            words << QLatin1String(word);
    // Both sides sort their words, so the order in which javap prints modifiers does not matter.
    words.sort();
    return words.join(QLatin1Char(' '));
}

// "field|name|descriptor|keywords" for every member javap lists, compiler-made ones
// (names with '$') left out as the model leaves them out.
std::set<QString> javapMembers(const QString& output, QString* classKeywords)
{
    std::set<QString> members;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The class header is the unindented line with the opening brace. Its words up to the kind
        // are kept, then the bare class name: "public class pkg.Shapes implements
        // java.io.Serializable {" leaves "public class pkg.Shapes". A null classKeywords skips
        // this step.
        if (classKeywords && line.contains(QLatin1Char('{')) && !line.startsWith(QLatin1Char(' '))) {
            QStringList words;
            for (const QString& word : line.split(QLatin1Char(' '))) {
                if (word == QLatin1String("class") || word == QLatin1String("interface")) {
                    words << word;
                    // A header without modifiers starts with the kind itself, so the search for
                    // the word between two spaces fails and the name follows the word and one
                    // space. In "public class pkg.Shapes {" the match is at 6, and 6 + 5 + 2 = 13
                    // is where the name starts.
                    const int at = int(line.indexOf(QLatin1Char(' ') + word + QLatin1Char(' ')));
                    const QString rest = at >= 0 ? line.mid(at + word.size() + 2) : line.mid(word.size() + 1);
                    // The second cut, at '<', keeps type parameters out of the name.
                    words << rest.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('<'), 0, 0);
                    break;
                }
                words << word;
            }
            *classKeywords = words.join(QLatin1Char(' '));
        }
        // A member is indented by exactly two spaces and ends in a semicolon. The details printed
        // below it are indented deeper, so the three-space test leaves them out.
        if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("   ")) || !line.endsWith(QLatin1Char(';')))
            continue;
        QString declaration = line.trimmed();
        QString descriptor;
        // The descriptor is taken from the line after the declaration; 12 is the length of
        // "descriptor: ". If that line is something else, the descriptor stays empty and the entry
        // cannot match one from modelMembers.
        if (i + 1 < lines.size() && lines[i + 1].trimmed().startsWith(QLatin1String("descriptor: ")))
            descriptor = lines[i + 1].trimmed().mid(12);
        // A nested type is compared with slashes throughout: "Lpkg/Shapes$Inner;" becomes
        // "Lpkg/Shapes/Inner;". modelMembers makes no such replacement, so the model's own
        // descriptors have to come out in this spelling.
        descriptor.replace(QLatin1Char('$'), QLatin1Char('/'));
        // A static initializer is printed without parentheses, so it needs its own test to count
        // as a method.
        const bool method = declaration.contains(QLatin1Char('(')) || declaration == QLatin1String("static {};");
        QString name;
        if (declaration == QLatin1String("static {};")) {
            name = QStringLiteral("<clinit>");
        } else if (method) {
            int paren = int(declaration.indexOf(QLatin1Char('(')));
            // Walks back from the parenthesis to the space before it: "public int area(int);"
            // gives "area".
            int start = paren;
            while (start > 0 && declaration[start - 1] != QLatin1Char(' '))
                --start;
            name = declaration.mid(start, paren - start);
            // javap prints a constructor under the qualified class name, and the dot tells it from
            // an ordinary method. This has to come before the '$' test below: the constructor of a
            // nested class, printed as "pkg.Shapes$Inner", has become "<init>" by then and is
            // kept.
            if (name.contains(QLatin1Char('.')))
                name = QStringLiteral("<init>");
        } else {
            // A field's name is its last word once the semicolon is gone, so array brackets and
            // other parts of the type do no harm.
            QString body = declaration.left(declaration.size() - 1);
            name = body.mid(body.lastIndexOf(QLatin1Char(' ')) + 1);
        }
        if (name.contains(QLatin1Char('$')))
            continue;
        // Only the leading words can be modifiers. The loop stops at the first word outside the
        // list, normally the type, so nothing in the type, name or parameters is taken for a
        // keyword.
        QStringList words;
        for (const QString& word : declaration.split(QLatin1Char(' ')))
            if ((method ? MethodKeywords : FieldKeywords).contains(word))
                words << word;
            else
                break;
        words.sort();
        // "public static final int MAX;" with descriptor "I" is stored as "field|MAX|I|final
        // public static". modelMembers must build exactly this layout, because the two sets are
        // compared as plain text.
        members.insert(QStringLiteral("%1|%2|%3|%4").arg(method ? "method" : "field", name, descriptor, words.join(QLatin1Char(' '))));
    }
    return members;
}

std::set<QString> modelMembers(const ClassInfo& cls)
{
    std::set<QString> members;
    for (const auto& entry : cls.fields) {
        // The cast is to a reference, so an entry of the wrong kind throws std::bad_cast and fails
        // the test instead of being passed over.
        const FieldInfo& f = dynamic_cast<const FieldInfo&>(*entry.second);
        members.insert(QStringLiteral("field|%1|%2|%3")
                           .arg(f.name.toCString(), QString::fromStdString(f.type.toDescriptor()), keywordsOf(f.modifiers.toAccessFlags(), false)));
    }
    for (const auto& entry : cls.methods) {
        const MethodInfo& m = dynamic_cast<const MethodInfo&>(*entry.second);
        // The descriptor is put together from the parameter and result types, which tests their
        // parsing as well. A method taking long and float and returning nothing comes out as
        // "(JF)V".
        std::string descriptor = "(";
        for (int i = 0; i < m.getParameterCount(); ++i)
            descriptor += m.getParameterType(i).toDescriptor();
        descriptor += ")" + m.resultType.toDescriptor();
        members.insert(QStringLiteral("method|%1|%2|%3")
                           .arg(m.name.toCString(), QString::fromStdString(descriptor), keywordsOf(m.modifiers.toAccessFlags(), true)));
    }
    return members;
}

// Builds the start of a class header in the order javap prints it, since the caller compares it as
// a prefix and nothing is sorted here. keywordsOf would not do: on a class, bit 0x0020 does not
// mean synchronized.
QString modelClassKeywords(const ClassInfo& cls)
{
    uint16_t flags = cls.modifiers.toAccessFlags();
    QStringList words;
    if (flags & 0x0001)
        words << QStringLiteral("public");
    bool isInterface = flags & 0x0200;
    // An interface also carries the abstract bit in its class file, but javap does not print the
    // word. Flags 0x0601 must give "public interface".
    if ((flags & 0x0400) && !isInterface)
        words << QStringLiteral("abstract");
    if (flags & 0x0010)
        words << QStringLiteral("final");
    words << (isInterface ? QStringLiteral("interface") : QStringLiteral("class"));
    return words.join(QLatin1Char(' '));
}

// Compiles the fixture sources once for the whole suite and lets each test read the resulting
// class files. The directory and the outcome are static and shared; the package owner is made anew
// for each test, because gtest constructs a new fixture object every time.
class JavapComparison : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir();
        const QString src = QStringLiteral(QUENDRAIL_TEST_DATA "/fixtures/pkg/");
        QString messages;
        // A failed compilation is only reported here. The tests that read these files assert the
        // flag first, so they stop with a clear cause instead of failing on missing files.
        compiled = javatools::compile({src + "Shapes.java", src + "Lambdas.java"}, dir->path(), &messages);
        if (!compiled)
            qWarning("%s", qPrintable(messages));
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the directory and the class files in it.
        delete dir;
        dir = nullptr;
    }

    // Reads one compiled class, named relative to the output directory. The check does not end the
    // test, since gtest's fatal assertions need a function returning void; a caller therefore has
    // to assert the result before using it.
    ClassInfoRef load(const QString& relative)
    {
        ClassInfoRef cls;
        QString reason;
        loadClassFileFromDisk(cls, String(dir->path() + QLatin1Char('/') + relative), &owner, &reason);
        EXPECT_TRUE(cls) << relative.toStdString() << ": " << reason.toStdString();
        return cls;
    }

    static QTemporaryDir* dir;
    static bool compiled;
    SimplePackageOwner owner;
};

QTemporaryDir* JavapComparison::dir = nullptr;
bool JavapComparison::compiled = false;

TEST_F(JavapComparison, EveryFixtureClassMatchesJavap)
{
    ASSERT_TRUE(compiled);
    const QStringList files = javatools::classFilesIn(dir->path());
    // The floor keeps the test from passing on an empty or nearly empty directory.
    ASSERT_GE(files.size(), 15);
    // One javap run for all files; its report of each class starts with "Compiled from".
    QStringList reports = javatools::javap(files).split(QStringLiteral("Compiled from"), Qt::SkipEmptyParts);
    // Reports and files are paired by index below, so their counts must agree and javap has to
    // report in the order of its arguments.
    ASSERT_EQ(reports.size(), files.size());
    size_t comparedMembers = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        SCOPED_TRACE(file.toStdString());
        // A new reference for each file makes the reader create a class instead of updating the
        // one before.
        ClassInfoRef cls;
        QString reason;
        loadClassFileFromDisk(cls, String(file), &owner, &reason);
        ASSERT_TRUE(cls) << reason.toStdString();
        QString javapKeywords;
        const std::set<QString> expected = javapMembers(reports[i], &javapKeywords);
        EXPECT_EQ(modelMembers(*cls), expected);
        comparedMembers += expected.size();
        // The model's text ends at the kind, while javap's goes on with the name, hence a prefix
        // test: "public class" against "public class pkg.Shapes".
        EXPECT_TRUE(javapKeywords.startsWith(modelClassKeywords(*cls)))
            << javapKeywords.toStdString() << " / " << modelClassKeywords(*cls).toStdString();
        QString dollarName = cls->flatName.toCString();
        EXPECT_TRUE(javapKeywords.endsWith(QLatin1String("pkg.") + dollarName)) << javapKeywords.toStdString();
    }
    // Empty sets on both sides would compare equal, so the total shows that members were really
    // read.
    EXPECT_GE(comparedMembers, 60u);
}

TEST_F(JavapComparison, ClassIsFiledUnderItsPackageWithItsFlatName)
{
    ASSERT_TRUE(compiled);
    // The flat name keeps the '$' of the file name, while the qualified name joins the nesting
    // levels with dots. Both are checked on a class two levels deep.
    ClassInfoRef deeper = load(QStringLiteral("pkg/Shapes$Inner$Deeper.class"));
    ASSERT_TRUE(deeper);
    EXPECT_EQ(deeper->flatName.toCString(), QStringLiteral("Shapes$Inner$Deeper"));
    ASSERT_NE(deeper->package, nullptr);
    EXPECT_EQ(deeper->package->name.toCString(), QStringLiteral("pkg"));
    EXPECT_EQ(deeper->qualifiedName.toString().toCString(), QStringLiteral("pkg.Shapes.Inner.Deeper"));
    EXPECT_EQ(deeper->getSourceFileName().toCString(), QStringLiteral("Shapes.java"));
}

TEST_F(JavapComparison, ConstantsThrowsDeprecationAndSupertypesAreKept)
{
    ASSERT_TRUE(compiled);
    ClassInfoRef shapes = load(QStringLiteral("pkg/Shapes.class"));
    ASSERT_TRUE(shapes);
    auto field = [&](const char* name) { return FieldInfoRef(shapes->fields.get(String(name))); };
    ASSERT_TRUE(field("MAX") && field("MAX")->getInitializer());
    EXPECT_EQ(field("MAX")->toSourceText(0).toCString(), QStringLiteral("public static final int MAX = 10;"));
    // Initializer values come out as bare text: no L suffix on the long and no quotes around the
    // string.
    EXPECT_EQ(field("BIG")->getInitializer()->toString().toCString(), QStringLiteral("1234567890123"));
    EXPECT_EQ(field("NAME")->getInitializer()->toString().toCString(), QStringLiteral("shapes"));
    EXPECT_EQ(field("RATIO")->getInitializer()->toString().toCString(), QStringLiteral("0.5"));
    EXPECT_EQ(field("grid")->type.toString().toCString(), QStringLiteral("int[][]"));

    std::vector<std::string> thrown;
    // Constructors share the name "<init>", so the whole range is searched and the one with a
    // single parameter is picked by its count.
    for (auto range = shapes->methods.equalRange(String("<init>")); range.first != range.second; ++range.first) {
        MethodInfoRef ctor(range.first->second);
        if (ctor->getParameterCount() == 1)
            thrown = ctor->getThrownNames();
    }
    // Thrown names keep the slashes of the class file, unlike the supertypes below, which print
    // with dots.
    EXPECT_EQ(thrown, (std::vector<std::string>{"java/io/IOException", "java/lang/InterruptedException"}));
    MethodInfoRef old(shapes->methods.get(String("old")));
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->deprecated);
    ASSERT_TRUE(old->getCodeInfo());
    EXPECT_FALSE(old->getCodeInfo()->lineNumbers.empty());

    EXPECT_EQ(shapes->superclass.toString().toCString(), QStringLiteral("java.lang.Object"));
    ASSERT_EQ(shapes->interfaces.size(), 2u);
    EXPECT_EQ(shapes->interfaces[0].toString().toCString(), QStringLiteral("java.io.Serializable"));
    EXPECT_EQ(shapes->interfaces[1].toString().toCString(), QStringLiteral("java.lang.Comparable"));
    EXPECT_EQ(shapes->getKind(), CodeUnit::KindClass);

    ClassInfoRef visitor = load(QStringLiteral("pkg/Shapes$Visitor.class"));
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->getKind(), CodeUnit::KindClass | 0x10);
}

TEST_F(JavapComparison, MethodTextsOfAClassFileMethod)
{
    ASSERT_TRUE(compiled);
    ClassInfoRef shapes = load(QStringLiteral("pkg/Shapes.class"));
    ASSERT_TRUE(shapes);
    MethodInfoRef native(shapes->methods.get(String("nativeCall")));
    ASSERT_TRUE(native);
    EXPECT_EQ(native->getDisplayName().toCString(), QStringLiteral("nativeCall(long, float, char, byte, short, boolean)"));
    // A native method has no code and so no local variable table to take names from; the
    // parameters are numbered a1 to a6 instead.
    EXPECT_EQ(native->toSourceText(TextNoBody).toCString(),
              QStringLiteral("public synchronized native void nativeCall(long a1, float a2, char a3, byte a4, short a5, boolean a6)"));
    EXPECT_EQ(native->toString().toCString(), QStringLiteral("public synchronized native void nativeCall(long, float, char, byte, short, boolean)"));
}

// Re-reading a class into the same object after its source changed records what was
// added, changed and removed.
TEST_F(JavapComparison, RereadingAChangedClassRecordsTheDelta)
{
    // Both versions compile to Changing.class, so each needs its own output directory, just as the
    // two sources need theirs.
    QTemporaryDir v1, v2, src1, src2;
    auto write = [](const QString& path, const char* text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(src1.path() + "/Changing.java", "public class Changing { int f; void a() {} void b(int x) {} }");
    // Against the first version, a stays, b goes, c is new and f turns from int to long: one
    // member for each outcome checked below.
    write(src2.path() + "/Changing.java", "public class Changing { long f; void a() {} void c() {} }");
    ASSERT_TRUE(javatools::compile({src1.path() + "/Changing.java"}, v1.path()));
    ASSERT_TRUE(javatools::compile({src2.path() + "/Changing.java"}, v2.path()));
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray all = f.readAll();
        return std::vector<uint8_t>(all.begin(), all.end());
    };
    std::vector<uint8_t> first = bytesOf(v1.path() + "/Changing.class");
    std::vector<uint8_t> second = bytesOf(v2.path() + "/Changing.class");

    DeltaQueue queue;
    addDeltaListener(&queue);
    ClassInfoRef cls;
    {
        // The delta goes out when the modification lock is released, so this scope has to end
        // before the queue is popped.
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        ASSERT_TRUE(parseClassFileSafely(first.data(), first.size(), cls));
    }
    DeltaRef firstDelta = queue.pop();
    ASSERT_TRUE(firstDelta);
    EXPECT_EQ(firstDelta->added.count(LSymbolRef(cls)), 1u);

    // These references keep the old members alive, so that b can still be compared with the delta
    // after the class has dropped it.
    LSymbolRef methodA = cls->methods.get(String("a"));
    LSymbolRef methodB = cls->methods.get(String("b"));
    LSymbolRef fieldF = cls->fields.get(String("f"));
    ASSERT_TRUE(methodA && methodB && fieldF);
    {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        // cls is already set this time, which makes the parser update that object instead of
        // creating a new one.
        ASSERT_TRUE(parseClassFileSafely(second.data(), second.size(), cls));
    }
    // The queue is a local object and must be unregistered before it goes; the delta it has
    // already received can still be popped.
    removeDeltaListener(&queue);
    DeltaRef delta = queue.pop();
    ASSERT_TRUE(delta);
    LSymbolRef methodC = cls->methods.get(String("c"));
    ASSERT_TRUE(methodC);
    EXPECT_EQ(cls->methods.get(String("a")).get(), methodA.get()) << "an unchanged member keeps its object";
    EXPECT_FALSE(cls->methods.get(String("b")));
    EXPECT_EQ(cls->fields.get(String("f")).get(), fieldF.get());
    EXPECT_EQ(delta->added, (Delta::SymbolSet{methodC}));
    EXPECT_EQ(delta->removed, (Delta::SymbolSet{methodB}));
    EXPECT_EQ(delta->changed, (Delta::SymbolSet{fieldF})) << "the class header did not change, the field's type did";
    EXPECT_EQ(FieldInfoRef(fieldF)->type.toString().toCString(), QStringLiteral("long"));
}

} // namespace
