// Lookups a check remembers (the scopes of each unit, the part from a class on shared by all
// units of the class) answer as fresh ones: over a file of statics, nested, local and
// anonymous classes, shadowing, inherited members and imports, the symbol of every name is
// the same with and without the memo, in either order of asking, and the expected one.

#include "JdkProjectFixture.h"
#include "TypingTestSupport.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/LookupMemo.h"

#include "JavaTokenTypes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LookupSources
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/lookups"); }
};

const QString scopesFile = QStringLiteral("v/Scopes.java");

class RememberedLookupsTest : public jdkproject::ProjectSuite<LookupSources>
{
protected:
    // The symbol a name denotes; locals and parameters with their declaration line, as two
    // of a name may be visible in one method.
    static std::string answer(const antlr::RefAST& node)
    {
        const LSymbolRef symbol = findReferencedSymbol(node);
        std::string text = typingtest::describe(symbol);
        if (text.rfind("var ", 0) == 0)
            text += " @" + std::to_string(symbol->getLine());
        return text;
    }

    static std::vector<antlr::RefAST> names()
    {
        std::vector<antlr::RefAST> found;
        SourceFileInfo* file = project->file(scopesFile);
        if (!file)
            return found;
        jdkproject::forEachNode(file->astRoots, [&](const antlr::RefAST& node) {
            if (node->getType() == JavaTokenTypes::IDENT)
                found.push_back(node);
            return true;
        });
        return found;
    }

    static std::string place(const antlr::RefAST& node)
    {
        const TNode* t = asTNode(node);
        return (t ? std::to_string(t->getLine()) + ":" + std::to_string(t->getColumn()) + " " : std::string()) + node->getText();
    }
};

TEST_F(RememberedLookupsTest, EveryNameAsFreshInEitherOrder)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const std::vector<antlr::RefAST> nodes = names();
    ASSERT_GT(nodes.size(), 100u);
    // Remembered first, while the class library's classes are still loading on demand.
    std::vector<std::string> remembered;
    {
        LookupMemo memo;
        for (const antlr::RefAST& node : nodes)
            remembered.push_back(answer(node));
        EXPECT_FALSE(memo.isEmpty());
    }
    std::vector<std::string> backwards(nodes.size());
    {
        LookupMemo memo;
        for (size_t i = nodes.size(); i-- > 0;)
            backwards[i] = answer(nodes[i]);
    }
    size_t resolved = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(place(nodes[i]));
        const std::string fresh = answer(nodes[i]);
        EXPECT_EQ(remembered[i], fresh);
        EXPECT_EQ(backwards[i], fresh);
        resolved += fresh != "null";
    }
    EXPECT_GT(resolved, nodes.size() / 2);
}

TEST_F(RememberedLookupsTest, ExpectedSymbols)
{
    struct Case
    {
        const char* marked;
        const char* expected;
    };
    const Case cases[] = {
        // a static method: its parameter hides both fields; statics of the class and its superclass
        {"int local = |shadowed + total", "var shadowed:int @15"},
        {"int local = shadowed + |total", "v.Scopes.total"},
        {"total + |counter + max(1, 2)", "v.Base.counter"},
        {"counter + |max(1, 2)", "java.lang.Math.max(int,int)"},
        {"return local + |staticBase()", "v.Base.staticBase()"},
        // an instance method: a local hides the field; the own field hides the inherited one
        {"int field = this.field + |shadowed;", "v.Scopes.shadowed"},
        {"int inner = |field + inherited", "var field:int @21"},
        {"int inner = field + |inherited", "v.Base.inherited"},
        {"total += |inner", "var inner:int @24"},
        {"total += |shadowed;", "var shadowed:int @28"},
        // a local class: its inherited member hides the enclosing class's, the enclosing local shows
        {"int own = |shadowed + field", "v.Base.shadowed"},
        {"int own = shadowed + |field", "var field:int @21"},
        {"return own + |inherited + total", "v.Base.inherited"},
        {"return own + inherited + |total", "v.Scopes.total"},
        // an anonymous class: what it does not declare comes from the enclosing method and class
        {"int anon = |field + shadowed", "var field:int @21"},
        {"int anon = field + |shadowed", "v.Scopes.shadowed"},
        {"anon += shadowed + |hashCode()", "java.lang.Object.hashCode()"},
        {"hashCode() + |names.size()", "v.Scopes.names"},
        {"|baseMethod();\n            }", "v.Base.baseMethod()"},
        {"return new Local().use() + |max(field, total)", "java.lang.Math.max(int,int)"},
        // a static nested class and an inner class of it
        {"int nestedField = |total + counter", "v.Scopes.total"},
        {"return |max + staticBase()", "var max:int @54"},
        {"Math.max(|max, total)", "var max:int @54"},
        {"int deep = |nestedField + total", "v.Scopes.Nested.nestedField"},
        {"nestedField + total + |get()", "v.Scopes.Nested.get()"},
        // an inner class whose superclass comes from an on-demand import of the class library
        {"return |getLevel()", "java.util.logging.Handler.getLevel()"},
        {"getLevel().intValue() + |shadowed", "v.Scopes.shadowed"},
        {"+ shadowed + |field + getErrorManager", "v.Scopes.field"},
        {"field + |getErrorManager()", "java.util.logging.Handler.getErrorManager()"},
        {"class Inner extends |ConsoleHandler", "java.util.logging.ConsoleHandler"},
        {"|List<String> names", "java.util.List"},
        {"List<String> names = new |ArrayList", "java.util.ArrayList.<init>()"},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const bool withMemo : {true, false}) {
        SCOPED_TRACE(withMemo ? "remembered" : "fresh");
        std::unique_ptr<LookupMemo> memo = withMemo ? std::make_unique<LookupMemo>() : nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.marked);
            const antlr::RefAST node = project->node(scopesFile, c.marked);
            ASSERT_TRUE(node);
            EXPECT_EQ(answer(node), c.expected);
        }
    }
}

TEST_F(RememberedLookupsTest, CheckReportsNothingInValidCode)
{
    for (const QString& path : project->sourceFiles()) {
        SCOPED_TRACE(path.toStdString());
        SourceFileInfo* file = project->file(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(jdkproject::checkedErrorLines(*file), "");
    }
}

} // namespace
