#pragma once

#include "analysis/SourceFileSet.h"

// A small Java project for the analysis tests that need the real JDK: this JDK's jmods as
// the boot class path (loaded once per test program), a real package manager with the
// project's source roots and class path, its .java files parsed into source-file models
// owned by that manager, javac over the same sources, and AST nodes found by position or
// by a marked piece of text.
//
//   JdkProject project;                                  // sources go below project.srcRoot()
//   project.write("p/A.java", "package p; class A { int x; }");
//   project.copyTree(QUENDRAIL_TEST_DATA "/typing/chains"); // or a fixture folder
//   ASSERT_TRUE(project.compile(&messages)) << messages;  // valid Java for this JDK
//   project.parseAll();
//   antlr::RefAST node = project.node("p/A.java", "int |x");   // '|' marks the position
//
// ProjectSuite<Data> shares one such project (from a fixture folder) among a suite's tests.
//
// Fixture text must not contain tabs (columns are counted one per character).

#include "codemodel/CodeModelFixtures.h"
#include "codemodel/JavaTools.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/TNode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace jdkproject {

// Loads this JDK's jmods as the boot class path once and waits for the loader.
inline bool ensureJdkBooted()
{
    static const bool booted = fixtures::ensureJdkBooted();
    return booted;
}

inline QString jdkHome()
{
    return fixtures::jdkHome();
}

// The project file node of a parsed source: it only knows its source root.
using FixtureFileBinding = SourceFileSet::Binding;

// The errors of a file, one "LINE:COL: TEXT" line each (the combined list, then the type list).
inline std::string errorLines(SourceFileInfo& file)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::string out;
    for (const SourceErrorList* list : {&file.getErrorLists().combined(), &file.getErrorLists().type()})
        for (const SourceError& e : *list)
            out += std::to_string(e.token ? e.token->getLine() : 0) + ':' + std::to_string(e.token ? e.token->getColumn() : 0) + ": "
                   + e.message + '\n';
    return out;
}

// Runs the non-interactive check of a parsed file, then its errors as errorLines gives them.
inline std::string checkedErrorLines(SourceFileInfo& file)
{
    SourceFileInfo::StopFlags flags;
    EXPECT_TRUE(file.checkSemantics(flags, false));
    return errorLines(file);
}

// Line and column (both from 1) of a byte offset in UTF-8 text; ASCII fixtures assumed.
inline std::pair<int, int> lineColumnOf(const std::string& text, size_t offset)
{
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, int(offset - lineStart) + 1};
}

// Every node of the trees, preorder, without recursion (operator chains can be deep).
template <typename Visit>
void forEachNode(const std::vector<antlr::RefAST>& roots, Visit visit)
{
    // A root is the first of a sibling chain (package, imports, types).
    std::vector<antlr::RefAST> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        std::vector<antlr::RefAST> chain;
        for (antlr::RefAST node = *it; node; node = node->getNextSibling())
            chain.push_back(node);
        stack.insert(stack.end(), chain.rbegin(), chain.rend());
    }
    while (!stack.empty()) {
        antlr::RefAST node = stack.back();
        stack.pop_back();
        if (!visit(node))
            return;
        std::vector<antlr::RefAST> children;
        for (antlr::RefAST child = node->getFirstChild(); child; child = child->getNextSibling())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

// The node whose own token starts at (line, column). Several nodes may share the place (an
// imaginary node copies the position of its first token): with the source text from that
// place, the node whose text the source spells there wins (the longest), else the first.
inline antlr::RefAST nodeAt(const SourceFileInfo& file, int line, int column, const std::string& sourceFromThere = std::string())
{
    antlr::RefAST first;
    antlr::RefAST best;
    size_t bestLength = 0;
    forEachNode(file.astRoots, [&](const antlr::RefAST& node) {
        TNode* t = asTNode(node);
        if (!t || t->getLine() != line || t->getColumn() != column)
            return true;
        if (!first)
            first = node;
        const std::string text = node->getText();
        if (!text.empty() && text.size() > bestLength && sourceFromThere.compare(0, text.size(), text) == 0) {
            best = node;
            bestLength = text.size();
        }
        return true;
    });
    return best ? best : first;
}

// A project of Java sources in a temporary folder (or in given roots), parsed against the
// JDK. Files are parsed in the order they were added; nodes stay valid until the next parse.
class JdkProject
{
public:
    // Extra source roots and class-path entries (folders or jars) besides the own "src".
    explicit JdkProject(const QStringList& extraSourceRoots = {}, const QStringList& classPath = {})
    {
        booted = ensureJdkBooted();
        roots << temp.path() + QStringLiteral("/src");
        roots << extraSourceRoots;
        QDir().mkpath(roots.first());
        manager = std::make_unique<PackageManager>(nullptr);
        manager->setClassPath(roots, PackageManager::SourcePathList);
        if (!classPath.isEmpty())
            setClassPath(classPath);
    }

    ~JdkProject()
    {
        for (auto& entry : files)
            entry.second.file->cleanUpSerialized();
        files.clear();
        fixtures::waitForLoads(*manager);
        manager.reset();
    }

    JdkProject(const JdkProject&) = delete;
    JdkProject& operator=(const JdkProject&) = delete;

    bool isJdkBooted() const { return booted; }
    PackageManager& packageManager() { return *manager; }
    QString srcRoot() const { return roots.first(); }
    QString tempPath() const { return temp.path(); }

    void setClassPath(const QStringList& classPath)
    {
        classPathList = classPath;
        manager->setClassPath(classPath, PackageManager::ClassPathList);
        fixtures::waitForLoads(*manager);
    }

    // Writes a source below the own root (relative path such as "p/A.java").
    void write(const QString& relativePath, const std::string& text)
    {
        fixtures::writeFile(srcRoot() + QLatin1Char('/') + relativePath, QByteArray::fromStdString(text));
    }

    // Copies every file below a fixture folder into the own root.
    void copyTree(const QString& folder)
    {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile in(path);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
            fixtures::writeFile(srcRoot() + QLatin1Char('/') + QDir(folder).relativeFilePath(path), in.readAll());
        }
    }

    // The .java files below all roots, sorted by path.
    QStringList sourceFiles() const
    {
        QStringList list;
        for (const QString& root : roots) {
            QDirIterator it(root, QStringList{QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                list << it.next();
        }
        list.sort();
        return list;
    }

    // Compiles all sources with this JDK's javac (class path included) into temp/classes.
    bool compile(QString* messages = nullptr) const
    {
        QStringList sources = sourceFiles();
        const QString out = temp.path() + QStringLiteral("/classes");
        QDir().mkpath(out);
        if (!classPathList.isEmpty())
            sources = QStringList{QStringLiteral("-cp"), classPathList.join(QLatin1Char(':'))} + sources;
        return javatools::compile(sources, out, messages);
    }

    // Parses every source of the roots (again), then waits for the class loads it started.
    void parseAll()
    {
        for (const QString& path : sourceFiles())
            parse(path);
        fixtures::waitForLoads(*manager);
    }

    // Parses one file (absolute, or relative to the own root); the model is kept by name.
    SourceFileInfo* parse(const QString& pathOrRelative)
    {
        const QString path = QFileInfo(pathOrRelative).isAbsolute() ? pathOrRelative : srcRoot() + QLatin1Char('/') + pathOrRelative;
        const QString root = rootOf(path);
        auto found = files.find(path);
        if (found == files.end()) {
            const QString relativeFolder = QFileInfo(QDir(root).relativeFilePath(path)).path();
            QString packageName = relativeFolder == QLatin1String(".") ? QString() : relativeFolder;
            packageName.replace(QLatin1Char('/'), QLatin1Char('.'));
            PackageInfoRef package = manager->registerSourcePackage(packageName, root);
            Entry entry;
            entry.binding = std::make_unique<FixtureFileBinding>(root);
            entry.file = SourceFileInfoRef(new SourceFileInfo(manager.get(), entry.binding.get(), package));
            entry.file->setFilePath(String(path));
            found = files.emplace(path, std::move(entry)).first;
        }
        Entry& entry = found->second;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return nullptr;
        entry.text = in.readAll().toStdString();
        entry.file->parse(SourceParseInput::fromText(path, TextSnapshot(entry.text, 4)));
        return entry.file.get();
    }

    // The parsed model of a file: an absolute path or a path relative to a root.
    SourceFileInfo* file(const QString& name) const
    {
        const Entry* entry = find(name);
        return entry ? entry->file.get() : nullptr;
    }

    // The text last parsed for a file.
    std::string text(const QString& name) const
    {
        const Entry* entry = find(name);
        return entry ? entry->text : std::string();
    }

    // Line and column of a marked place: the first occurrence of `marked` without its '|',
    // at the '|' (at its start when it has none); occurrence counts from 1. {0, 0} when absent.
    std::pair<int, int> position(const QString& name, const std::string& marked, int occurrence = 1) const
    {
        const std::string source = text(name);
        const size_t bar = marked.find('|');
        std::string plain = marked;
        if (bar != std::string::npos)
            plain.erase(bar, 1);
        size_t at = std::string::npos;
        for (size_t from = 0; occurrence > 0; --occurrence) {
            at = source.find(plain, from);
            if (at == std::string::npos)
                return {0, 0};
            from = at + 1;
        }
        return lineColumnOf(source, at + (bar == std::string::npos ? 0 : bar));
    }

    // The node starting at a marked place (see position()); null when there is none.
    antlr::RefAST node(const QString& name, const std::string& marked, int occurrence = 1) const
    {
        SourceFileInfo* f = file(name);
        const std::pair<int, int> at = position(name, marked, occurrence);
        if (!f || at.first == 0)
            return antlr::RefAST();
        return nodeAt(*f, at.first, at.second, textFrom(text(name), at));
    }

    antlr::RefAST node(const QString& name, int line, int column) const
    {
        SourceFileInfo* f = file(name);
        return f ? nodeAt(*f, line, column, textFrom(text(name), {line, column})) : antlr::RefAST();
    }

private:
    struct Entry
    {
        std::unique_ptr<FixtureFileBinding> binding;
        SourceFileInfoRef file;
        std::string text;
    };

    const Entry* find(const QString& name) const
    {
        auto it = files.find(name);
        if (it != files.end())
            return &it->second;
        for (const QString& root : roots) {
            it = files.find(root + QLatin1Char('/') + name);
            if (it != files.end())
                return &it->second;
        }
        return nullptr;
    }

    QString rootOf(const QString& path) const
    {
        for (const QString& root : roots)
            if (path.startsWith(root + QLatin1Char('/')))
                return root;
        return QFileInfo(path).absolutePath();
    }

    // The source text from a (line, column) place on.
    static std::string textFrom(const std::string& text, std::pair<int, int> at)
    {
        size_t offset = 0;
        for (int line = 1; line < at.first && offset != std::string::npos; ++line) {
            offset = text.find('\n', offset);
            if (offset != std::string::npos)
                ++offset;
        }
        if (offset == std::string::npos || offset + size_t(at.second - 1) > text.size())
            return std::string();
        return text.substr(offset + size_t(at.second - 1));
    }

    QTemporaryDir temp;
    QStringList roots;
    QStringList classPathList;
    std::unique_ptr<PackageManager> manager;
    std::map<QString, Entry> files;
    bool booted = false;
};

// A test suite over one fixture folder, compiled and parsed once for all its tests (the JDK
// boot and the parse are the slow part). Data names the folder: static QString folder().
template <class Data>
class ProjectSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        project = new JdkProject();
        project->copyTree(Data::folder());
        compiled = project->compile(&messages);
        project->parseAll();
    }
    static void TearDownTestSuite()
    {
        delete project;
        project = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(project->isJdkBooted());
        ASSERT_TRUE(compiled) << messages.toStdString();
    }

    static inline JdkProject* project = nullptr;
    static inline bool compiled = false;
    static inline QString messages;
};

} // namespace jdkproject
