// A file that lets its bodies' syntax nodes go keeps its declarations whole, and nothing else
// holds or points at a node of a released body: the node index, the reference index, the
// constructor-call sets and the model's statements, locals and local classes forget them.
// A set that releases bodies checks every file exactly as a set that keeps them.

#include "analysis/JdkProjectFixture.h"

#include "JavaTokenTypes.hpp"
#include "analysis/JavaStatement.h"
#include "analysis/SourceFileSet.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/SymbolsLockState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using jdkproject::JdkProject;

// Every kind of body: initializer blocks, constructors with calls of others, a variable-arity
// method with locals, a loop variable, a catch parameter, a generic local class whose method
// holds an anonymous class, anonymous classes in a field and in an enum constant, a member
// class.
const char* const bodiesSource = R"(package p;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

public class Bodies {
    static int counter;
    static { int k = 3; counter = k; }
    { counter++; }
    final Comparator<String> byLength = new Comparator<String>() {
        public int compare(String a, String b) { int d = a.length() - b.length(); return d; }
    };
    public Bodies() { this(1); }
    Bodies(int n) { super(); counter = n; }
    static int sum(int... values) {
        int total = 0;
        for (int v : values) total += v;
        try { total += Integer.parseInt("1"); } catch (NumberFormatException e) { total = -1; }
        class Local<T> {
            T kept;
            <U> U pass(U u) {
                Runnable r = new Runnable() { public void run() { counter++; } };
                r.run();
                return u;
            }
        }
        new Local<String>().pass("x");
        return total;
    }
    static int every(int n) throws Exception {
        if (n > 1) { int a = n; n = a; } else if (n < 0) n = 0; else { n++; }
        while (n > 10) { int w = n; n = w - 1; }
        do { int d = n; n = d; } while (n > 100);
        switch (n) { case 1: { int c = n; n = c; } break; case 2: n = 3; default: n--; }
        synchronized (Bodies.class) { Object lock = Bodies.class; n += lock.hashCode(); }
        outer:
        for (int i = 0, j = 1; i < j; i++) { for (;;) { if (i > j) continue outer; break outer; } }
        try { n = n / n; } catch (ArithmeticException e) { throw new Exception(e); } finally { n = 0; }
        { int nested = n; assert nested >= 0 : "negative"; }
        return n;
    }
    enum Kind { A { int f() { int z = 1; return z; } }; int f() { return 0; } }
    class Inner { void g() { List<String> l = new ArrayList<String>(); l.add("y"); } }
}
)";

// Uses the declarations of Bodies from another file: the variable-arity call needs the
// method's declaration node.
const char* const usesSource = R"(package p;

class Uses {
    int f() { return Bodies.sum(1, 2, 3) + new Bodies().byLength.compare("a", "b") + Bodies.Kind.A.f(); }
}
)";

// Names that resolve to nothing, in bodies and in declarations.
const char* const seededSource = R"(package p;

class Seeded extends Bodies {
    Missing field;
    int f(int a) {
        class Here { int g() { return nowhere + a; } }
        Runnable r = new Runnable() { public void run() { alsoMissing(); } };
        return new Here().g() + sum(a, gone);
    }
}
)";

bool isBodyOwner(int type)
{
    return type == JavaTokenTypes::METHOD_DEF || type == JavaTokenTypes::CTOR_DEF || type == JavaTokenTypes::INSTANCE_INIT
        || type == JavaTokenTypes::STATIC_INIT;
}

// The outermost bodies of the file's tree (a local class's bodies lie inside them).
std::vector<antlr::RefAST> outermostBodies(const SourceFileInfo& file)
{
    std::vector<antlr::RefAST> bodies;
    std::set<const antlr::AST*> inside;
    jdkproject::forEachNode(file.astRoots, [&](const antlr::RefAST& node) {
        TNode* t = asTNode(node);
        if (node->getType() != JavaTokenTypes::SLIST || !t->getParent() || !isBodyOwner(t->getParent()->getType()))
            return true;
        for (TNode* up = t->getParent(); up; up = up->getParent())
            if (inside.count(up))
                return true;
        bodies.push_back(node);
        inside.insert(node.get());
        return true;
    });
    return bodies;
}

// How many references a node has (a look at the runtime's record leaves the count as it was).
unsigned referencesOf(const antlr::AST* node)
{
    antlr::ASTRef* record = antlr::ASTRef::getRef(node);
    const unsigned count = record->count - 1;
    record->decrement();
    return count;
}

// Every node below the root (the root's own siblings left out).
std::vector<TNode*> nodesBelow(const antlr::RefAST& root)
{
    std::vector<TNode*> nodes;
    std::vector<TNode*> stack{asTNode(root->getFirstChild())};
    while (!stack.empty()) {
        TNode* n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        nodes.push_back(n);
        stack.push_back(asTNode(n->getNextSibling()));
        stack.push_back(asTNode(n->getFirstChild()));
    }
    return nodes;
}

TEST(BodyReleaseTest, NoOneButTheBodyItselfHoldsANodeOfAReleasedBody)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write("p/Bodies.java", bodiesSource);
    project.write("p/Uses.java", usesSource);
    QString messages;
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file("p/Bodies.java");
    ASSERT_NE(file, nullptr);

    const std::vector<antlr::RefAST> bodies = outermostBodies(*file);
    ASSERT_EQ(bodies.size(), 10u); // static block, instance block, compare, two constructors, sum, every, Kind.A.f, Kind.f, g
    std::vector<std::pair<std::string, const TNode*>> names; // identifiers of the bodies
    std::set<const antlr::AST*> bodyNodes;
    for (const antlr::RefAST& body : bodies) {
        bodyNodes.insert(body.get());
        for (TNode* n : nodesBelow(body)) {
            bodyNodes.insert(n);
            if (n->getType() == JavaTokenTypes::IDENT)
                names.emplace_back(n->getText(), n);
        }
    }
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        size_t indexed = 0;
        for (const auto& [text, node] : names)
            indexed += project.packageManager().hasReference(QString::fromStdString(text), node) ? 1 : 0;
        ASSERT_GT(indexed, 20u); // what the release must take out
    }

    file->releaseBodyTrees();

    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const antlr::RefAST& body : bodies) {
        SCOPED_TRACE(asTNode(body)->getLine());
        EXPECT_EQ(asTNode(body)->getParent(), nullptr);
        EXPECT_EQ(referencesOf(body.get()), 1u); // this test's own
        for (TNode* n : nodesBelow(body))
            EXPECT_EQ(referencesOf(n), 1u) << n->getText() << " at " << n->getLine() << ':' << n->getColumn();
    }
    for (const auto& [text, node] : names)
        EXPECT_FALSE(project.packageManager().hasReference(QString::fromStdString(text), node)) << text;
    for (const SourceFileInfo::NodeMap* map : {&file->identifierNodes, &file->callNodes, &file->assignmentNodes})
        for (const auto& line : *map)
            for (const antlr::RefAST& node : line.second)
                EXPECT_EQ(bodyNodes.count(node.get()), 0u) << node->getText() << " on line " << line.first;
    // The declarations keep their nodes and the index keeps theirs.
    ClassInfoRef bodiesClass(file->classes.get(String("Bodies")));
    ASSERT_TRUE(bodiesClass);
    auto* sum = dynamic_cast<MethodInfo*>(bodiesClass->methods.get(String("sum")).get());
    ASSERT_NE(sum, nullptr);
    auto* declaration = dynamic_cast<TreeNodeHandle*>(sum->getDeclarationNode().get());
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->getNode()->getType(), JavaTokenTypes::METHOD_DEF);
    for (antlr::RefAST child = declaration->getNode()->getFirstChild(); child; child = child->getNextSibling())
        EXPECT_NE(child->getType(), JavaTokenTypes::SLIST);
    EXPECT_FALSE(file->identifierNodes.empty());
    // The model keeps the body's statements, without nodes.
    auto* block = dynamic_cast<JavaStatementBlock*>(sum->getBody().get());
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->getAstNode());
    EXPECT_FALSE(block->statements.isEmpty());
}

// The identifier nodes of a file's node index, counted by name.
std::map<std::string, size_t> indexedIdentifiers(const SourceFileInfo& file)
{
    std::map<std::string, size_t> counts;
    for (const auto& line : file.identifierNodes)
        for (const antlr::RefAST& node : line.second)
            if (node->getType() == JavaTokenTypes::IDENT && !asTNode(node)->isMarked())
                ++counts[node->getText()];
    return counts;
}

// Names the index takes from their bytes: ASCII letters, digits, '_' and '$', and names with
// other letters, which are converted from the file's code page.
const char* const namesSource = "package p;\n"
                                "class Names {\n"
                                "    int $x_1, _y, caf\xC3\xA9;\n"
                                "    void \xC3\xBCber(int \xCE\xB1) { caf\xC3\xA9 = $x_1 + _y + \xCE\xB1; \xC3\xBCber(caf\xC3\xA9); }\n"
                                "}\n";

// A parse enters each identifier of its walk in the reference index once, under its text, and
// the next parse of the file takes them out before it enters its own.
TEST(BodyReleaseTest, AParseEntersEachIdentifierOnceAndTheNextParseReplacesThem)
{
    struct Case
    {
        const char* path;
        const char* source;
        size_t fewestNames;
    };
    const Case cases[] = {
        {"p/Bodies.java", bodiesSource, 21},
        {"p/Names.java", namesSource, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        JdkProject project;
        ASSERT_TRUE(project.isJdkBooted());
        project.write(QString::fromUtf8(c.path), c.source);
        for (int parse = 1; parse <= 2; ++parse) {
            SCOPED_TRACE(parse);
            SourceFileInfo* file = project.parse(QString::fromUtf8(c.path));
            ASSERT_NE(file, nullptr);
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            const std::map<std::string, size_t> counts = indexedIdentifiers(*file);
            ASSERT_GE(counts.size(), c.fewestNames);
            for (const auto& line : file->identifierNodes)
                for (const antlr::RefAST& node : line.second) {
                    if (node->getType() == JavaTokenTypes::IDENT) {
                        EXPECT_TRUE(project.packageManager().hasReference(QString::fromStdString(node->getText()), node.get()))
                            << node->getText() << " at " << asTNode(node)->getLine();
                    }
                }
            // No other file is parsed: a name's list holds this file's nodes of that name, each once.
            for (const auto& [name, count] : counts)
                EXPECT_EQ(project.packageManager().getReferences(QString::fromStdString(name)).size(), count) << name;
        }
    }
}

struct CheckedSet
{
    std::vector<std::string> errors;
    bool bodiesLeft = false;
};

// Parses and checks the files with or without releasing bodies; the errors as the tool prints them.
CheckedSet checkFiles(const QStringList& paths, bool released, unsigned parseWorkers = 0)
{
    CheckedSet result;
    SourceFileSet set;
    for (const QString& path : paths)
        EXPECT_TRUE(set.addFile(path));
    set.setBodyTreesReleased(released);
    set.setParseWorkers(parseWorkers);
    set.parseAll();
    set.checkAll();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (int i = 0; i < set.fileCount(); ++i) {
        SourceFileInfo* file = set.file(i);
        SourceErrorList list = file->getErrorLists().combined();
        list.insert(list.end(), file->getErrorLists().type().begin(), file->getErrorLists().type().end());
        for (const SourceError& e : list)
            result.errors.push_back(set.displayPath(i).section(QLatin1Char('/'), -1).toStdString() + ':'
                                    + std::to_string(e.token ? e.token->getLine() : 0) + ':'
                                    + std::to_string(e.token ? e.token->getColumn() : 0) + ": " + e.message);
        jdkproject::forEachNode(file->astRoots, [&](const antlr::RefAST& node) {
            result.bodiesLeft = result.bodiesLeft || node->getType() == JavaTokenTypes::SLIST;
            return !result.bodiesLeft;
        });
    }
    return result;
}

TEST(BodyReleaseTest, ASetThatReleasesBodiesChecksEveryFileAsOneThatKeepsThem)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    QString error;
    ASSERT_TRUE(SourceFileSet::loadJdk(jdkproject::jdkHome(), &error)) << error.toStdString();
    QTemporaryDir folder;
    const QStringList paths = {folder.path() + QStringLiteral("/p/Seeded.java"), folder.path() + QStringLiteral("/p/Bodies.java"),
                               folder.path() + QStringLiteral("/p/Uses.java")};
    fixtures::writeFile(paths[0], seededSource);
    fixtures::writeFile(paths[1], bodiesSource);
    fixtures::writeFile(paths[2], usesSource);

    const CheckedSet kept = checkFiles(paths, false);
    const CheckedSet released = checkFiles(paths, true);
    EXPECT_EQ(released.errors, kept.errors);
    const std::vector<std::string> expected = {
        "Seeded.java:4:5: undeclared identifier: Missing",
        "Seeded.java:6:39: undeclared identifier: nowhere",
        "Seeded.java:7:59: undeclared identifier: alsoMissing",
        "Seeded.java:8:40: undeclared identifier: gone",
    };
    EXPECT_EQ(released.errors, expected);
    EXPECT_TRUE(kept.bodiesLeft);
    EXPECT_FALSE(released.bodiesLeft);
}

// Syntax trees parsed ahead on worker threads, for both parses of each file, leave the same
// errors as parses on the checking thread.
TEST(BodyReleaseTest, ASetParsedAheadOnWorkersChecksAsOneParsedOnItsOwnThread)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    QString error;
    ASSERT_TRUE(SourceFileSet::loadJdk(jdkproject::jdkHome(), &error)) << error.toStdString();
    QTemporaryDir folder;
    QStringList paths = {folder.path() + QStringLiteral("/p/Seeded.java"), folder.path() + QStringLiteral("/p/Bodies.java"),
                         folder.path() + QStringLiteral("/p/Uses.java")};
    fixtures::writeFile(paths[0], seededSource);
    fixtures::writeFile(paths[1], bodiesSource);
    fixtures::writeFile(paths[2], usesSource);
    // More files than the workers' window, with errors of their own, each under a root of its own.
    const QDir parserData(QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/parsers/java/data/golden"));
    for (const QString& name : parserData.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name)) {
        QFile in(parserData.filePath(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QString path = folder.path() + QStringLiteral("/g") + QString::number(paths.size()) + QLatin1Char('/') + name;
        fixtures::writeFile(path, in.readAll());
        paths << path;
    }

    const CheckedSet oneThread = checkFiles(paths, true, 0);
    ASSERT_GT(oneThread.errors.size(), size_t(4));
    EXPECT_EQ(std::vector<std::string>(oneThread.errors.begin(), oneThread.errors.begin() + 4),
              std::vector<std::string>({"Seeded.java:4:5: undeclared identifier: Missing",
                                        "Seeded.java:6:39: undeclared identifier: nowhere",
                                        "Seeded.java:7:59: undeclared identifier: alsoMissing",
                                        "Seeded.java:8:40: undeclared identifier: gone"}));
    for (const unsigned workers : {1u, 3u}) {
        const CheckedSet ahead = checkFiles(paths, true, workers);
        EXPECT_EQ(ahead.errors, oneThread.errors) << workers << " workers";
        EXPECT_FALSE(ahead.bodiesLeft);
    }
    const CheckedSet keptAhead = checkFiles(paths, false, 3);
    EXPECT_EQ(keptAhead.errors, oneThread.errors);
    EXPECT_TRUE(keptAhead.bodiesLeft);
}

// A file gone before its second parse is named and left unchecked; the others still see its
// declarations from the first parse.
TEST(BodyReleaseTest, AFileThatCannotBeReadAgainIsNamedAndKeepsItsDeclarations)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    QString error;
    ASSERT_TRUE(SourceFileSet::loadJdk(jdkproject::jdkHome(), &error)) << error.toStdString();
    QTemporaryDir folder;
    const QString bodies = folder.path() + QStringLiteral("/p/Bodies.java");
    const QString uses = folder.path() + QStringLiteral("/p/Uses.java");
    fixtures::writeFile(bodies, bodiesSource);
    fixtures::writeFile(uses, usesSource);
    SourceFileSet set;
    ASSERT_TRUE(set.addFile(bodies));
    ASSERT_TRUE(set.addFile(uses));
    set.setBodyTreesReleased(true);
    set.parseAll();
    ASSERT_TRUE(QFile::remove(bodies));

    EXPECT_EQ(set.checkAll().join(QLatin1Char('|')).toStdString(), bodies.toStdString());
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_TRUE(set.file(1)->getErrorLists().combined().empty());
    EXPECT_TRUE(set.file(0)->classes.get(String("Bodies")));
}

} // namespace
