// Random edits on real Java files, one after another on one document as a user makes them:
// after each, the model the editor's incremental parse leaves must be the model a full parse
// of the same text builds, in everything the IDE reads of it: classes, members, positions and
// statement scopes, every statement's range and locals, the node index by line (with the unit
// each node belongs to), the reference index of every name, the tree with every node's place
// and parent link, the token list, the syntax errors and the marks of a whole-file check.
//
// The run in the suite takes a fixed seed and a few files. A long run:
//   QUENDRAIL_MODEL_CAMPAIGN_EDITS=400 QUENDRAIL_MODEL_CAMPAIGN_FILES=40 tst_analysis
//       --gtest_filter='IncrementalCampaign.*'
// (edits per file, and how many files of the JDK's java.util to add; QUENDRAIL_MODEL_CAMPAIGN_SEED
// changes the seed). It prints the edits, files and mismatches it saw.

#include "analysis/JdkProjectFixture.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/JavaStatement.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "analysis/ModelDump.h"
#include "analysis/SourceFileInfo.h"
#include "parsers/java/TNode.h"
#include "parsers/java/TreeCodeUnit.h"
#include "support/GoldenFile.h"
#include "support/TestProcess.h"
#include "tools/JavaRelexWorkload.h"

#include "JavaTokenTypes.hpp"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using jdkproject::JdkProject;

const char* const sourceArchive = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";

int envNumber(const char* name, int fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

std::string readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// What a node says about itself in the dumps: type, text, start and end.
std::string nodeText(const antlr::AST* node)
{
    std::string s = std::to_string(node->getType()) + " '" + node->getText() + "'";
    if (const TNode* t = dynamic_cast<const TNode*>(node))
        s += " " + std::to_string(t->getLine()) + ":" + std::to_string(t->getColumn()) + "-" + std::to_string(t->getEndLine()) + ":"
            + std::to_string(t->getEndColumn());
    return s;
}

std::string unitText(const TreeCodeUnit* unit)
{
    if (!unit)
        return "-";
    std::string s = "kind " + std::to_string(unit->getKind());
    if (const auto* symbol = dynamic_cast<const LSymbol*>(unit))
        s += " " + symbol->getSymbolName().toStdString(CodePageUtf8) + "@" + std::to_string(symbol->getLine()) + ":"
            + std::to_string(symbol->getColumn());
    return s;
}

// The node index of the file by line, each node with the unit it belongs to.
std::string nodeIndexDump(SourceFileInfo& file)
{
    std::string out;
    const std::pair<const char*, const SourceFileInfo::NodeMap*> maps[] = {
        {"identifiers", &file.identifierNodes}, {"calls", &file.callNodes}, {"assignments", &file.assignmentNodes}};
    for (const auto& [name, map] : maps) {
        std::vector<int> lines;
        for (const auto& entry : *map)
            if (!entry.second.empty())
                lines.push_back(entry.first);
        std::sort(lines.begin(), lines.end());
        for (int line : lines) {
            out += std::string(name) + " line " + std::to_string(line) + "\n";
            for (const antlr::RefAST& node : map->at(line)) {
                TNode* t = asTNode(node);
                out += "  " + nodeText(node.get()) + " in " + unitText(t ? TNode::getEnclosingCodeUnit(t) : nullptr) + "\n";
            }
        }
    }
    return out;
}

// Every name's references in the manager's index, by the place of the node (a node the file's
// index does not hold any more is a stale pointer: it is shown as such).
std::string referenceDump(SourceFileInfo& file, PackageManager& manager, std::set<std::string>& names)
{
    std::map<const void*, const antlr::AST*> known;
    for (const auto& entry : file.identifierNodes)
        for (const antlr::RefAST& node : entry.second)
            if (node->getType() == JavaTokenTypes::IDENT) {
                known[node.get()] = node.get();
                names.insert(node->getText());
            }
    std::string out;
    for (const std::string& name : names) {
        std::vector<std::string> places;
        for (const void* node : manager.getReferences(QString::fromStdString(name))) {
            const auto it = known.find(node);
            places.push_back(it == known.end() ? std::string("a node the file does not hold") : nodeText(it->second));
        }
        if (places.empty())
            continue;
        std::sort(places.begin(), places.end());
        out += "references " + name + "\n";
        for (const std::string& place : places)
            out += "  " + place + "\n";
    }
    return out;
}

// Every node of the file's tree whose parent link names another node than its parent (a node
// that a parse took over from an older tree and that is still linked into another).
std::string parentLinkDump(SourceFileInfo& file)
{
    std::string out;
    std::vector<std::pair<TNode*, TNode*>> pending;
    for (const antlr::RefAST& root : file.astRoots)
        for (antlr::RefAST n = root; n; n = n->getNextSibling())
            pending.emplace_back(asTNode(n), nullptr);
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (parent && node->getParent() != parent)
            out += "parent link of " + nodeText(node) + " below " + nodeText(parent) + "\n";
        for (antlr::RefAST child = node->getFirstChild(); child; child = child->getNextSibling())
            pending.emplace_back(asTNode(child), node);
    }
    return out;
}

std::string placeText(const PositionRecord* r)
{
    return r ? std::to_string(r->startLine) + ":" + std::to_string(r->startColumn) + "-" + std::to_string(r->endLine) + ":"
            + std::to_string(r->endColumn)
             : std::string("-");
}

std::string symbolPlace(const LSymbol* symbol)
{
    auto* unit = dynamic_cast<CommonInfo*>(const_cast<LSymbol*>(symbol));
    return symbol->getSymbolName().toStdString(CodePageUtf8) + "@" + std::to_string(symbol->getLine()) + ":"
        + std::to_string(symbol->getColumn()) + " " + placeText(unit ? unit->getPositionRecord() : nullptr);
}

// Every statement of every body, with its kind, range, nesting and locals (the model dump shows
// a body's block only).
void statementDump(const JavaStatement& statement, int depth, std::string& out)
{
    out += std::string(size_t(depth) * 2, ' ') + "statement " + std::to_string(statement.kind) + " " + placeText(&statement.range)
        + (statement.getAstNode() ? "" : " no node") + "\n";
    if (statement.scope)
        for (const LSymbolRef& local : statement.scope->localVariableOrder)
            if (local)
                out += std::string(size_t(depth) * 2 + 2, ' ') + "local " + symbolPlace(local.get()) + "\n";
    for (const JavaStatementRef& child : statement.getChildren())
        if (child)
            statementDump(*child, depth + 1, out);
}

std::string bodiesDump(SourceFileInfo& file)
{
    std::vector<const ClassInfo*> classes;
    for (const auto& entry : file.classes)
        if (const auto* cls = dynamic_cast<const ClassInfo*>(entry.second.get()))
            classes.push_back(cls);
    for (const ClassInfoRef& cls : file.anonymousClasses)
        classes.push_back(cls.get());
    // By class, in an order of their own: two classes of one name (a local class named as its
    // outer one) stand in the file's table in the order they were declared in.
    std::vector<std::string> sections;
    for (const ClassInfo* cls : classes) {
        std::string out = "bodies of " + cls->getSymbolName().toStdString(CodePageUtf8) + " " + symbolPlace(cls) + "\n";
        // Overloads of one name stand in the table in the order they were declared in.
        std::vector<std::string> methods;
        for (const auto& entry : cls->methods) {
            const auto* method = dynamic_cast<const MethodInfo*>(entry.second.get());
            if (!method)
                continue;
            std::string text = "  " + symbolPlace(method) + "\n";
            for (const FieldInfoRef& parameter : method->parameters)
                if (parameter)
                    text += "    parameter " + symbolPlace(parameter.get()) + "\n";
            if (const auto* body = dynamic_cast<const JavaStatement*>(method->getBody().get()))
                statementDump(*body, 2, text);
            methods.push_back(text);
        }
        std::sort(methods.begin(), methods.end());
        for (const std::string& text : methods)
            out += text;
        for (const MethodInfoRef& initializer : cls->initializers)
            if (initializer)
                if (const auto* body = dynamic_cast<const JavaStatement*>(initializer->getBody().get()))
                    statementDump(*body, 1, out);
        sections.push_back(out);
    }
    std::sort(sections.begin(), sections.end());
    std::string out;
    for (const std::string& section : sections)
        out += section;
    return out;
}

// Every node of the file's tree with its place, in the order of the tree (indented by depth).
std::string treeDump(SourceFileInfo& file)
{
    std::string out;
    std::vector<std::pair<const antlr::AST*, int>> pending;
    for (auto root = file.astRoots.rbegin(); root != file.astRoots.rend(); ++root) {
        std::vector<const antlr::AST*> roots;
        for (antlr::RefAST n = *root; n; n = n->getNextSibling())
            roots.push_back(n.get());
        for (auto n = roots.rbegin(); n != roots.rend(); ++n)
            pending.emplace_back(*n, 0);
    }
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        out += std::string(size_t(depth), ' ') + nodeText(node) + "\n";
        std::vector<const antlr::AST*> children;
        for (antlr::RefAST child = node->getFirstChild(); child; child = child->getNextSibling())
            children.push_back(child.get());
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            pending.emplace_back(*c, depth + 1);
    }
    return out;
}

// Where the document's token list differs from a full lex of the text: type, text and offset of
// every token, its index, and the line and column of its offset in the text. Empty when it does not.
std::string tokenListDifference(const IncTokenStreamImpl& stream, const std::string& text)
{
    auto joined = [](const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    };
    const std::string expected = joined(fullLexLines(text, 4, false));
    const std::string listed = joined(streamLines(stream, false));
    if (listed != expected)
        return "token list: " + golden::firstDifference(expected, listed);
    const TextSnapshot snapshot(text, 4);
    for (const antlr::RefToken& t : stream.getTokens()) {
        const int at = tokenOffset(t);
        const int line = snapshot.lineFromPosition(at) + 1;
        const int column = snapshot.columnAt(at) + 1;
        if (t->getLine() != line || t->getColumn() != column)
            return "token '" + t->getText() + "' @" + std::to_string(at) + " placed at " + std::to_string(t->getLine()) + ":"
                + std::to_string(t->getColumn()) + ", not " + std::to_string(line) + ":" + std::to_string(column);
    }
    return {};
}

std::string fullDump(SourceFileInfo& file, PackageManager& manager, std::set<std::string>& names)
{
    const std::string marks = jdkproject::checkedErrorLines(file);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return dumpSourceModel(file) + bodiesDump(file) + nodeIndexDump(file) + referenceDump(file, manager, names) + parentLinkDump(file)
        + "marks\n" + marks + "tree\n" + treeDump(file);
}

// Edits as a user makes them: characters, lines, braces, whole methods, comments and strings,
// at random places; now and then the file goes back to its original text (so the text stays
// mostly Java).
class CampaignEdits
{
public:
    CampaignEdits(unsigned seed, std::string original) : random(seed), original(std::move(original)) {}

    IncEdit next(std::string& text, std::string& what)
    {
        const int kind = pick(12);
        const size_t length = text.size();
        switch (kind) {
        case 0: { // type a character
            static const char chars[] = "abxyz019 ;,.(){}=+-*<>!&|\"'/\n\t";
            const size_t at = place(text);
            what = "type at " + std::to_string(at);
            return applyEdit(text, int(at), 0, std::string(1, chars[pick(int(sizeof chars) - 1)]));
        }
        case 1: { // delete a few characters
            const size_t at = place(text);
            const size_t n = std::min<size_t>(size_t(1 + pick(3)), length - at);
            what = "delete " + std::to_string(n) + " at " + std::to_string(at);
            return applyEdit(text, int(at), int(n), "");
        }
        case 2: { // insert a copy of a line before another
            const auto [from, fromEnd] = lineAt(text, place(text));
            const size_t at = lineAt(text, place(text)).first;
            what = "copy line to " + std::to_string(at);
            return applyEdit(text, int(at), 0, text.substr(from, fromEnd - from));
        }
        case 3: { // delete a line
            const auto [from, end] = lineAt(text, place(text));
            what = "delete line at " + std::to_string(from);
            return applyEdit(text, int(from), int(end - from), "");
        }
        case 4: { // an opening or closing brace
            const size_t at = place(text);
            what = "brace at " + std::to_string(at);
            return applyEdit(text, int(at), 0, pick(2) ? "{" : "}");
        }
        case 5: { // delete a brace
            const size_t at = find(text, pick(2) ? '{' : '}');
            what = "delete brace at " + std::to_string(at);
            return at < length ? applyEdit(text, int(at), 1, "") : applyEdit(text, 0, 0, "");
        }
        case 6: { // copy a whole method after a line of a member
            const auto [from, end] = methodAt(text, place(text));
            const size_t at = lineAt(text, place(text)).first;
            what = "copy method " + std::to_string(from) + " to " + std::to_string(at);
            return applyEdit(text, int(at), 0, text.substr(from, end - from));
        }
        case 7: { // delete a whole method
            const auto [from, end] = methodAt(text, place(text));
            what = "delete method at " + std::to_string(from);
            return applyEdit(text, int(from), int(end - from), "");
        }
        case 8: { // a comment, closed or left open
            static const char* const comments[] = {"/* c */", "// c\n", "/*", "*/", "/** doc */\n"};
            const size_t at = place(text);
            what = "comment at " + std::to_string(at);
            return applyEdit(text, int(at), 0, comments[pick(5)]);
        }
        case 9: { // a string, closed or left open
            static const char* const strings[] = {"\"s\"", "\"", "'c'", "\"a{b}\""};
            const size_t at = place(text);
            what = "string at " + std::to_string(at);
            return applyEdit(text, int(at), 0, strings[pick(4)]);
        }
        case 10: { // a statement typed into a line
            static const char* const statements[] = {"int q = 1;\n", "foo(bar);\n", "if (x) {\n", "return;\n",
                "new Object() { void f() {} };\n", "class L { int l; }\n", "for (int i = 0; i < n; i++) ;\n"};
            const size_t at = lineAt(text, place(text)).first;
            what = "statement at " + std::to_string(at);
            return applyEdit(text, int(at), 0, statements[pick(7)]);
        }
        default: { // back to the original text now and then, else a member typed in
            if (pick(3) == 0) {
                what = "back to the original";
                const std::string before = text;
                text = original;
                return changeBetween(before, text);
            }
            const size_t at = lineAt(text, place(text)).first;
            what = "member at " + std::to_string(at);
            return applyEdit(text, int(at), 0, pick(2) ? "    int added;\n" : "    void added(int a) { a++; }\n");
        }
        }
    }

private:
    int pick(int bound) { return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random); }

    // A place that does not split a multi-byte character.
    size_t place(const std::string& text)
    {
        size_t at = size_t(pick(int(text.size()) + 1));
        while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            --at;
        return at;
    }

    size_t find(const std::string& text, char c)
    {
        const size_t at = text.find(c, place(text));
        return at == std::string::npos ? text.find(c) : at;
    }

    static std::pair<size_t, size_t> lineAt(const std::string& text, size_t at)
    {
        const size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
        const size_t end = text.find('\n', at);
        return {start == std::string::npos ? 0 : start, end == std::string::npos ? text.size() : end + 1};
    }

    // The lines of the next method after `at` (a line ending in ") {" up to its closing brace),
    // or an empty range.
    static std::pair<size_t, size_t> methodAt(const std::string& text, size_t at)
    {
        size_t head = text.find(") {\n", at);
        if (head == std::string::npos)
            head = text.find(") {\n");
        if (head == std::string::npos)
            return {0, 0};
        const size_t start = lineAt(text, head).first;
        int depth = 0;
        for (size_t i = head + 2; i < text.size(); ++i) {
            if (text[i] == '{')
                ++depth;
            else if (text[i] == '}' && --depth == 0)
                return {start, lineAt(text, i).second};
        }
        return {0, 0};
    }

    std::mt19937 random;
    std::string original;
};

struct CampaignFile
{
    std::string name;
    std::string text;
};

// The suite's files: the model fixtures, a generated file, and a few of java.util (more when
// asked for).
std::vector<CampaignFile> campaignFiles(const QString& unpacked, int jdkFiles)
{
    std::vector<CampaignFile> files;
    for (const char* name : {"Shapes.java", "Outer.java"})
        files.push_back({name, readAll(QStringLiteral(QUENDRAIL_TEST_DATA "/model/") + QLatin1String(name))});
    files.push_back({"Big.java", generatedJavaSource(300)});
    // Every member on one line: each shares its first line with the one before.
    files.push_back({"OneLine.java", generatedOneLineJavaSource(40)});
    QStringList names;
    QDirIterator it(unpacked, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    // Smaller files first: the suite's run stays short.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).size() / 8000 < QFileInfo(b).size() / 8000;
    });
    // In a package of their own: the JDK's own package is shared by every project of the test
    // program, and two projects declaring its classes would see each other's.
    for (const QString& path : names.mid(0, jdkFiles)) {
        std::string text = readAll(path);
        const size_t at = text.find("package java.util;");
        if (at != std::string::npos)
            text.replace(at, 18, "package c;");
        files.push_back({QFileInfo(path).fileName().toStdString(), text});
    }
    return files;
}

TEST(IncrementalCampaign, RandomEditsLeaveTheModelOfAFullParse)
{
    const int editsPerFile = envNumber("QUENDRAIL_MODEL_CAMPAIGN_EDITS", 60);
    const int jdkFiles = envNumber("QUENDRAIL_MODEL_CAMPAIGN_FILES", 3);
    const unsigned seed = unsigned(envNumber("QUENDRAIL_MODEL_CAMPAIGN_SEED", 92));

    QTemporaryDir unpacked;
    ASSERT_TRUE(unpacked.isValid());
    if (QFileInfo::exists(QString::fromLatin1(sourceArchive))) {
        TestProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QString::fromLatin1(sourceArchive),
                                              QStringLiteral("java.base/java/util/*.java"), QStringLiteral("-x"),
                                              QStringLiteral("java.base/java/util/*/*"), QStringLiteral("-d"), unpacked.path()});
        ASSERT_TRUE(unzip.waitForFinished(120000));
    }
    const std::vector<CampaignFile> files = campaignFiles(unpacked.path(), jdkFiles);

    IncTokenStreamImpl::setTraceSink({});
    int edits = 0;
    int mismatches = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        const CampaignFile& source = files[f];
        SCOPED_TRACE(source.name);
        JdkProject document;
        ASSERT_TRUE(document.isJdkBooted());
        JdkProject fresh;
        const QString relative = QStringLiteral("c/") + QString::fromStdString(source.name);
        document.write(relative, source.text);
        document.parseAll();
        SourceFileInfo* model = document.file(relative);
        ASSERT_TRUE(model);
        const QString path = document.srcRoot() + QLatin1Char('/') + relative;
        IncTokenStreamImpl tokens;
        std::string text = source.text;
        model->parse(SourceParseInput::incremental(path, TextSnapshot(text, 4), tokens, IncEdit{}));
        std::set<std::string> names, freshNames;
        CampaignEdits random(seed + unsigned(f), source.text);
        std::string last = "the first parse";
        for (int n = 0; n <= editsPerFile; ++n) {
            if (n > 0) {
                const IncEdit edit = random.next(text, last);
                model->parse(SourceParseInput::incremental(path, TextSnapshot(text, 4), tokens, edit));
                ++edits;
            }
            // The full parse of the same text, in a model of its own.
            fresh.write(relative, text);
            SourceFileSet::Binding binding(fresh.srcRoot());
            SourceFileInfoRef full(new SourceFileInfo(&fresh.packageManager(), &binding,
                fresh.packageManager().registerSourcePackage(QStringLiteral("c"), fresh.srcRoot())));
            full->setFilePath(String::fromStdString((fresh.srcRoot() + QLatin1Char('/') + relative).toStdString()));
            SourceFileInfo::StopFlags noStops;
            full->parse(SourceParseInput::fromText(fresh.srcRoot() + QLatin1Char('/') + relative, TextSnapshot(text, 4), noStops));
            const std::string incremental = fullDump(*model, document.packageManager(), names);
            const std::string expected = fullDump(*full, fresh.packageManager(), freshNames);
            full->cleanUpSerialized();
            const std::string tokenFault = tokenListDifference(tokens, text);
            if (incremental != expected || !tokenFault.empty()) {
                ++mismatches;
                ADD_FAILURE() << source.name << " after edit " << n << " (" << last << "): "
                              << (tokenFault.empty() ? golden::firstDifference(expected, incremental) : tokenFault);
                if (mismatches > 5)
                    return;
                // Go on from a model equal to the text again.
                tokens.clear();
                model->parse(SourceParseInput::incremental(path, TextSnapshot(text, 4), tokens, IncEdit{}));
            }
        }
    }
    IncTokenStreamImpl::setTraceToLog();
    std::printf("model campaign: %d edits on %zu files, %d mismatches\n", edits, files.size(), mismatches);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
