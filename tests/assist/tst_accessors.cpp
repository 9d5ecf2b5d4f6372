// Getters and setters generated into a class's source, the insertion place after the last
// member, and the abstract methods a new class has to implement.

#include "analysis/JdkProjectFixture.h"

#include "assist/GettersAndSetters.h"
#include "assist/MemberInsertionHost.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

namespace {

// Names the fixture folder for the suite template, which takes this struct as its parameter.
struct AccessorsData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/accessors"); }
};

class AccessorsTest : public jdkproject::ProjectSuite<AccessorsData>
{
protected:
    // Gives the first class in the file's table, or null if the file is unknown, has no classes or
    // that entry is not a ClassInfo. Tests name files whose first entry is the class they want.
    static ClassInfo* classOf(const char* file)
    {
        SourceFileInfo* source = project->file(QString::fromLatin1(file));
        if (!source || source->classes.isEmpty())
            return nullptr;
        return dynamic_cast<ClassInfo*>(source->classes.begin()->second.get());
    }
    static FieldInfo* fieldOf(ClassInfo* cls, const char* name)
    {
        // A missing class or field ends in null, since dynamic_cast passes a null pointer through,
        // so a test needs a single assertion on the result.
        return cls ? dynamic_cast<FieldInfo*>(cls->getFieldScope().get(String(QString::fromLatin1(name))).get()) : nullptr;
    }
};

// The document of the class: records what goes where.
class RecordingDocument : public MemberInsertionHost
{
public:
    // Inside the initializer the name eol means the parameter, which is moved into the member of
    // the same name.
    explicit RecordingDocument(std::string eol) : eol(std::move(eol)) {}
    std::string endOfLine() const override { return eol; }
    int codePage() const override { return 65001; }
    // Keeps just the latest insertion. A getter and a setter must therefore arrive in one call, or
    // the comparison of the text would miss the first of them.
    bool insertTextAndIndent(int line, const std::string& text) override
    {
        this->line = line;
        this->text = text;
        return true;
    }
    std::string eol;
    int line = -1;
    std::string text;
};

TEST_F(AccessorsTest, OnlyMissingAccessorsOfPrivateInstanceFieldsAreGenerated)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfo* person = classOf("g/Person.java");
    ASSERT_TRUE(person);
    struct Case
    {
        const char* field;
        const char* eol;
        const char* expected; // "" nothing inserted
    };
    // The generated lines carry no indentation and use the document's line end throughout. For
    // count the getter and the setter are separated by one blank line.
    const Case cases[] = {
        // getName present: only the setter, after a line end and before three.
        {"name", "\r\n", "\r\npublic void setName(String name)\r\n{\r\nthis.name = name;\r\n}\r\n\r\n\r\n"},
        {"count", "\n",
         "\npublic int getCount()\n{\nreturn count;\n}\n\npublic void setCount(int count)\n{\nthis.count = count;\n}\n\n\n"},
        {"instances", "\n", ""},
        {"id", "\n", ""},
        {"age", "\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FieldInfo* field = fieldOf(person, c.field);
        ASSERT_TRUE(field);
        // A fresh document for each row, so text from an earlier field cannot pass for a new
        // insertion.
        RecordingDocument document(c.eol);
        const bool inserted = GettersAndSetters::generateGettersAndSetters(document, *person, *field);
        // An empty expected text starts with its terminating zero, so the row expects false from
        // the generator as well as no text.
        EXPECT_EQ(*c.expected != 0, inserted);
        EXPECT_EQ(c.expected, document.text);
        if (inserted) {
            // After the last member, rename (lines 14-16): the start of line 17 (0-based 16).
            EXPECT_EQ(16, document.line);
        }
    }
}

TEST_F(AccessorsTest, AClassWithoutMembersTakesThemAfterItsOwnPosition)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfo* empty = classOf("g/Empty.java");
    ASSERT_TRUE(empty);
    // Asks for the line directly, without a document, as nothing is inserted here.
    EXPECT_EQ(3, GettersAndSetters::memberInsertionLine(*empty));
}

TEST_F(AccessorsTest, AbstractMethodsKeepInterfaceMethodsAndDropConcreteOnes)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfo* base = classOf("g/Base.java");
    ASSERT_TRUE(base);
    std::vector<std::string> names;
    for (const MethodInfoRef& method : GettersAndSetters::collectAbstractMethods(base))
        names.push_back(method->name.toStdString(65001));
    // Sorted because the order of collection is not under test. The comparison is exact, so a
    // concrete method left in the result would fail it.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"getName", "size"}), names);
}

} // namespace
