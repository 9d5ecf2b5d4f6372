// A parse hands the walker's new declarations to the model; later parses of the same file
// re-declare them in place, replace them or take them away. Across such a series the deltas,
// the members' links and the global member index stay what they should be.

#include "AnalysisFixtures.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/TypeParameterInfo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const original = R"(package p;
class A {
    int f;
    void g(int x) { int y = x; for (int i = 0; i < y; i++) {} }
    int h(String s, int t) { return t; }
    <T> T k(T value) { return value; }
}
)";

// h's result type changes (kept, changed), g takes another parameter type (a new method in
// place of the old one), f goes.
const char* const edited = R"(package p;
class A {
    void g(long x) { long y = x; }
    long h(String s, int t) { return t; }
    <T> T k(T value) { return value; }
}
)";

struct Step
{
    const char* text;
    QStringList added;
    QStringList changed;
    QStringList removed;
};

QStringList sortedNames(const Delta::SymbolSet& set)
{
    QStringList names;
    for (const LSymbolRef& symbol : set)
        names << symbol->getSymbolName().toCString();
    names.sort();
    return names;
}

std::vector<MethodInfoRef> methodsOf(ClassInfo& cls)
{
    std::vector<MethodInfoRef> out;
    for (auto& entry : cls.methods)
        out.push_back(MethodInfoRef(entry.second));
    return out;
}

// The global member index's entries of name in scope.
std::vector<LSymbol*> indexEntries(const String& name, const CodeUnit* scope)
{
    std::vector<LSymbol*> out;
    auto range = getGlobalMemberIndex().scopeRange(name, scope);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second.get());
    return out;
}

// The names the parameters and type parameters of the fixtures have.
const char* const parameterNames[] = {"x", "s", "t", "value", "T"};

// How many entries of each parameter name the global member index has.
std::vector<size_t> indexCounts()
{
    std::vector<size_t> counts;
    for (const char* name : parameterNames) {
        auto range = getGlobalMemberIndex().equalRange(String(name));
        counts.push_back(size_t(std::distance(range.first, range.second)));
    }
    return counts;
}

} // namespace

TEST(RedeclarationTest, ReparsesKeepDeltasLinksAndTheMemberIndex)
{
    const std::vector<Step> steps = {
        {original, {"A", "f", "g", "h", "k"}, {}, {}},
        {original, {}, {"A"}, {}},
        {edited, {"g"}, {"A", "h"}, {"f", "g"}},
        {original, {"f", "g"}, {"A", "h"}, {"g"}},
    };
    std::vector<size_t> before;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        before = indexCounts();
    }
    ParsedFile parsed;
    std::string firstDump;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = steps[i];
        {
            DeltaQueue queue;
            addDeltaListener(&queue);
            parsed.parseText(step.text);
            removeDeltaListener(&queue);
            Delta::SymbolSet added, changed, removed;
            while (DeltaRef delta = queue.pop()) {
                added.insert(delta->added.begin(), delta->added.end());
                changed.insert(delta->changed.begin(), delta->changed.end());
                removed.insert(delta->removed.begin(), delta->removed.end());
            }
            EXPECT_EQ(step.added, sortedNames(added));
            EXPECT_EQ(step.changed, sortedNames(changed));
            EXPECT_EQ(step.removed, sortedNames(removed));
        } // the deltas' hold on removed members ends here

        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ClassInfoRef a(parsed.file->classes.get(String("A")));
        ASSERT_TRUE(a);
        const std::vector<MethodInfoRef> live = methodsOf(*a);
        ASSERT_EQ(3u, live.size());
        std::vector<size_t> expected = before;
        for (const MethodInfoRef& method : live) {
            SCOPED_TRACE(method->getSymbolName().toCString().toStdString());
            EXPECT_EQ(GenerationDeclared, method->generation);
            EXPECT_EQ(static_cast<CodeUnit*>(a.get()), method->parent);
            auto countName = [&](const String& name) {
                for (size_t n = 0; n < expected.size(); ++n)
                    if (name == String(parameterNames[n]))
                        ++expected[n];
            };
            for (const auto& parameter : method->parameters) {
                // Each parameter is its method's, and entered once in the member index.
                EXPECT_EQ(static_cast<CodeUnit*>(method.get()), parameter->parent);
                EXPECT_EQ(std::vector<LSymbol*>{parameter.get()}, indexEntries(parameter->name, method.get()));
                countName(parameter->name);
            }
            for (const auto& typeParameter : method->typeParameters) {
                EXPECT_EQ(static_cast<CodeUnit*>(method.get()), typeParameter->parent);
                EXPECT_EQ(std::vector<LSymbol*>{static_cast<LSymbol*>(typeParameter.get())},
                          indexEntries(typeParameter->name, method.get()));
                countName(typeParameter->name);
            }
        }
        // Methods no longer declared leave nothing of theirs in the index.
        EXPECT_EQ(expected, indexCounts());
        const std::string dump = dumpSourceModel(*parsed.file);
        if (i == 0)
            firstDump = dump;
        else if (step.text == original)
            EXPECT_EQ(firstDump, dump);
    }
}

namespace {

// As a project's package manager, it keeps a package of source files when one of them goes.
struct SourcesOwner : SimplePackageOwner
{
    bool hasSourcesFor(const String&) const override { return true; }
};

struct Declaration
{
    const char* path;
    const char* text;
};

// The lines at which a file hears that its class is declared elsewhere already.
std::vector<int> duplicateLines(SourceFileInfo& file)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::vector<int> lines;
    for (const SourceError& e : file.getErrorLists().combined())
        if (e.message == "duplicated declaration: A")
            lines.push_back(e.token ? e.token->getLine() : 0);
    return lines;
}

} // namespace

// Three files of one package declare the same class: the first holds it, the others hear of
// the duplicate. When the file that holds it goes, the next declaration is the class, and its
// file, parsed again, no longer hears of a duplicate; a file that comes back is a duplicate.
TEST(RedeclarationTest, TheNextDeclarationIsTheClassWhenTheFileHoldingItGoes)
{
    const Declaration declarations[] = {
        {"p/One.java", "package p;\nclass A { int one; }\n"},
        {"p/Two.java", "package p;\n\nclass A { int two; }\n"},
        {"p/Three.java", "package p;\n\n\nclass A { int three; }\n"},
    };
    SourcesOwner owner;
    SourceFileInfo::StopFlags noStops;
    std::vector<SourceFileInfoRef> files;
    const auto parse = [&](size_t i) {
        files[i]->parse(SourceParseInput::fromText(QString::fromLatin1(declarations[i].path), TextSnapshot(declarations[i].text, 4), noStops));
    };
    for (size_t i = 0; i < std::size(declarations); ++i) {
        files.emplace_back(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
        files.back()->setFilePath(String(declarations[i].path));
        parse(i);
    }
    // The field of the class the package holds under the name A.
    const auto heldField = [&]() -> std::string {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const ClassInfoRef held = owner.findOrCreatePackage(String("p"))->findClass(String("A"));
        if (!held)
            return "no class";
        for (const auto& entry : std::as_const(held->fields))
            return entry.first.text().toStdString();
        return "no field";
    };
    EXPECT_EQ("one", heldField());
    EXPECT_EQ(std::vector<int>{}, duplicateLines(*files[0]));
    EXPECT_EQ(std::vector<int>{3}, duplicateLines(*files[1]));
    EXPECT_EQ(std::vector<int>{4}, duplicateLines(*files[2]));

    files[0]->cleanUpSerialized();
    EXPECT_EQ("two", heldField());
    parse(1);
    EXPECT_EQ(std::vector<int>{}, duplicateLines(*files[1]));
    parse(2);
    EXPECT_EQ(std::vector<int>{4}, duplicateLines(*files[2]));

    files[1]->cleanUpSerialized();
    EXPECT_EQ("three", heldField());
    parse(2);
    EXPECT_EQ(std::vector<int>{}, duplicateLines(*files[2]));

    parse(0);
    EXPECT_EQ(std::vector<int>{2}, duplicateLines(*files[0]));
    EXPECT_EQ("three", heldField());
    for (const SourceFileInfoRef& file : files)
        file->cleanUpSerialized();
}
