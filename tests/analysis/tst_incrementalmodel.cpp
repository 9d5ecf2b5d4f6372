// The model an editor's incremental parse leaves after each change equals the model a full
// parse of the same text builds: classes, members, bodies with their locals, local and
// anonymous classes, and the errors. Changes come one after another on one document, as the
// user types them: inside a body, members and classes added and removed, braces opened and
// closed again.

#include "AnalysisFixtures.h"

#include "analysis/IncTokenStreamImpl.h"
#include "tools/JavaRelexWorkload.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The rows of edits find their places by searching this text for its first match, so a change here
// can move or break a row. For example, "return count;" must first occur in last(), and "
// private int count;\n" must stay 23 bytes long because AddField skips exactly that many to land
// after the line break.
const std::string shopSource = "package shop;\n"
                               "\n"
                               "import java.util.List;\n"
                               "\n"
                               "public class Shop {\n"
                               "    private int count;\n"
                               "    private final String name = \"s\";\n"
                               "\n"
                               "    public Shop(int count) {\n"
                               "        this.count = count;\n"
                               "    }\n"
                               "\n"
                               "    int total(int n) {\n"
                               "        int sum = count * n;\n"
                               "        for (int i = 0; i < n; i++) {\n"
                               "            sum += i;\n"
                               "        }\n"
                               "        return sum;\n"
                               "    }\n"
                               "\n"
                               "    Runnable task() {\n"
                               "        final int base = count;\n"
                               "        return new Runnable() {\n"
                               "            public void run() {\n"
                               "                int inner = base;\n"
                               "            }\n"
                               "        };\n"
                               "    }\n"
                               "\n"
                               "    static class Box {\n"
                               "        String label;\n"
                               "        String label() {\n"
                               "            class Local {\n"
                               "                int size;\n"
                               "            }\n"
                               "            return label;\n"
                               "        }\n"
                               "    }\n"
                               "\n"
                               "    enum Op {\n"
                               "        PLUS { int apply(int a) { return a; } },\n"
                               "        TIMES { int apply(int a) { return a * a; } };\n"
                               "\n"
                               "        abstract int apply(int a);\n"
                               "    }\n"
                               "\n"
                               "    int last() {\n"
                               "        return count;\n"
                               "    }\n"

                               "}\n";

// One replacement at a place found by searching. In TypeIntoBody, "count * n" is 9 bytes long and
// skip is 9, so the "1" lands right behind it and gives count * n1. DeleteFromBody then finds
// "count * n1", skips the same 9 bytes and takes the "1" away again.
struct ModelEdit
{
    // Shown in the failure trace and in the message for a place that is not found, so it should
    // tell the rows of a table apart.
    const char* name;
    const char* find;    // the edit's place: the first occurrence of this text ("" the end)
    int skip;            // bytes after the place's start
    // Gives the number of bytes to remove and is also compared with the text before anything
    // changes. An empty string makes the row a pure insertion.
    const char* removed; // the text removed there
    const char* inserted;
};

// In this order on one document: each row starts from the text the row before left.
const ModelEdit edits[] = {
    {"TypeIntoBody", "count * n", 9, "", "1"},
    {"DeleteFromBody", "count * n1", 9, "1", ""},
    {"AddLocal", "        return sum;", 0, "", "        int extra = sum;\n"},
    {"RenameLocal", "int extra", 4, "extra", "more"},
    {"AddMethod", "    int last() {", 0, "", "    void added(String s) {\n        count++;\n    }\n\n"},
    {"RetypeMethod", "void added(", 0, "void", "int"},
    {"BreakMethodBody", "count++;\n    }\n\n    int last", 8, "", " return"},
    {"RepairMethodBody", "count++; return", 8, " return", " return 1;"},
    {"RemoveMethod", "    int added(String s) {", 0, "    int added(String s) {\n        count++; return 1;\n    }\n\n", ""},
    {"AddField", "    private int count;\n", 23, "", "    protected long stamp = 1L;\n"},
    {"RetypeField", "long stamp", 0, "long", "int"},
    {"OpenBrace", "sum += i;", 9, "", " {"},
    {"CloseBraceAgain", "sum += i; {", 9, " {", ""},
    {"UnclosedBlockInBody", "return count;", 0, "", "if (count > 0) {\n        "},
    {"ClosedAgain", "if (count > 0) {\n        ", 0, "if (count > 0) {\n        ", ""},
    {"AddNestedClass", "    static class Box {", 0, "", "    class Extra {\n        int e;\n        int e() { return e; }\n    }\n\n"},
    {"RenameNestedClass", "class Extra", 6, "Extra", "Added"},
    {"RemoveNestedClass", "    class Added {", 0, "    class Added {\n        int e;\n        int e() { return e; }\n    }\n\n", ""},
    {"RemoveLocalClass", "            class Local {", 0, "            class Local {\n                int size;\n            }\n", ""},
    {"AddToAnonymousClass", "                int inner = base;\n", 0, "", "                int more = inner;\n"},
    {"AddTopLevelClass", "", 0, "", "\nclass Other {\n    int o() { return 1; }\n}\n"},
    {"AddImport", "import java.util.List;\n", 23, "", "import java.io.File;\n"},
    {"RenameTopLevelClass", "class Shop", 6, "Shop", "Store"},
    {"RemoveConstructorBrace", "this.count = count;\n    }", 24, "}", ""},
    {"PutConstructorBraceBack", "this.count = count;\n    \n", 24, "", "}"},
    {"RemoveClassBrace", "return count;\n    }\n}\n", 20, "}", ""},
    {"PutClassBraceBack", "return count;\n    }\n\n", 20, "", "}"},
    // Three declarations of one method in an enum: the one without a body keeps none.
    {"DeleteConstantWithBody", "        PLUS {", 0, "        PLUS { int apply(int a) { return a; } },\n", ""},
    {"PutConstantBack", "        TIMES {", 0, "", "        PLUS { int apply(int a) { return a; } },\n"},
};

// The row applied to the text; an empty answer when its place and removed text were there.
std::string applyRow(std::string& text, const ModelEdit& e, IncEdit& edit)
{
    // The empty search text needs its own case: find("") would answer 0, the start of the text,
    // while such a row means the end.
    const size_t at = *e.find ? text.find(e.find) : text.size();
    // Both failure returns come before the edit is applied, so the text and the caller's edit stay
    // as they were.
    if (at == std::string::npos)
        return std::string("no place for ") + e.name;
    // This may equal the size of the text, as when a class is added at the very end; it must not
    // be larger, or compare() throws.
    const size_t from = at + static_cast<size_t>(e.skip);
    const std::string removed = e.removed;
    // Catches a row whose skip is off by some bytes before it removes the wrong ones. For an
    // insertion this compares zero characters and holds.
    if (text.compare(from, removed.size(), removed) != 0)
        return std::string("not there: ") + e.removed;
    // The caller needs both results: the text as it reads after the change, and the edit that
    // describes how it got there. The next row searches the changed text.
    edit = applyEdit(text, static_cast<int>(from), static_cast<int>(removed.size()), e.inserted);
    return {};
}

// The document and its token stream live through all rows, while a new file parsed in full
// supplies the expected dump after each one. A mistake left behind by one edit can therefore also
// show in later rows, so the first failing row is the one to look at.
TEST(IncrementalModel, EveryChangeLeavesTheModelOfAFullParse)
{
    // The sink is set on the class, not on one stream, so it holds for the whole process until the
    // last line of the test sends the trace to the log again.
    IncTokenStreamImpl::setTraceSink({});
    std::string text = shopSource;
    // The fresh files below get the same path, so the path cannot be what makes two dumps differ.
    ParsedFile document("./shop/Shop.java");
    // Declared outside the loop because each incremental parse gets this same stream. A new one
    // per row would no longer test a stream that has followed the earlier edits.
    IncTokenStreamImpl tokens;
    // There is no earlier text yet, so the first parse takes a default edit. It builds the state
    // that the first row changes.
    document.file->parse(SourceParseInput::incremental(QStringLiteral("Shop.java"), TextSnapshot(text, 4), tokens, IncEdit{}));
    {
        ParsedFile fresh("./shop/Shop.java");
        fresh.parseText(text);
        // Stops the test if the models differ before any edit, since the rows could then say
        // nothing about incremental parsing.
        ASSERT_EQ(document.dump(), fresh.dump());
    }
    for (const ModelEdit& e : edits) {
        SCOPED_TRACE(e.name);
        IncEdit edit;
        // The text changes here, before the parse below, which must see the new text together with
        // the edit that led to it.
        const std::string problem = applyRow(text, e, edit);
        // A row that could not be applied ends the test, because later rows rely on its text:
        // RenameLocal looks for the "int extra" that AddLocal inserts.
        ASSERT_EQ(problem, "");
        document.file->parse(SourceParseInput::incremental(QStringLiteral("Shop.java"), TextSnapshot(text, 4), tokens, edit));
        ParsedFile fresh("./shop/Shop.java");
        fresh.parseText(text);
        // A difference does not end the loop, so one run shows how the later rows fare too. The
        // whole text is printed because a row's edit alone does not show what the rows before it
        // left.
        EXPECT_EQ(document.dump(), fresh.dump()) << text;
    }
    IncTokenStreamImpl::setTraceToLog();
}

// What other files can see of a file: its classes with the names and types of their members.
std::string declaredText(SourceFileInfo& file)
{
    // Held until the function returns, so the maps and the types in them are read under one lock.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::vector<std::string> lines;
    for (const auto& entry : file.classes) {
        // An entry that is not a ClassInfo still gives its class line, but no member lines.
        const auto* cls = dynamic_cast<const ClassInfo*>(entry.second.get());
        lines.push_back("class " + entry.first.name.toStdString());
        if (!cls)
            continue;
        for (const auto& field : cls->fields)
            if (const auto* f = dynamic_cast<const FieldInfo*>(field.second.get()))
                lines.push_back("  field " + f->name.toStdString(CodePageUtf8) + ":" + f->type.toString().toStdString(CodePageUtf8));
        // The result type is written beside the signature key so that a change of it shows in the
        // text, as in RetypeResult, where int becomes long. Locals and bodies are left out, so
        // typing inside a body leaves the text equal.
        for (const auto& method : cls->methods)
            if (const auto* m = dynamic_cast<const MethodInfo*>(method.second.get()))
                lines.push_back("  method " + m->getSignatureKey().toStdString(CodePageUtf8) + ":"
                                + m->resultType.toString().toStdString(CodePageUtf8));
    }
    // Makes the text independent of the order in which the maps are walked. It also separates
    // members from their classes, since lines that begin with spaces sort before the class lines,
    // so the text serves for comparing and not for reading as an outline.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Counts the notes that the classes a file declares changed.
class NotedOwner : public SimplePackageOwner
{
public:
    void noteSourceClassesChanged() override { ++notes; }
    // Only grows. The test compares it before and after a parse, so several notes in one parse
    // count the same as one.
    int notes = 0;
};

// The method names() uses List, so the import rows can change what that name refers to without
// touching the method's own text.
const std::string namesSource = "package shop;\n"
                                "\n"
                                "import java.util.List;\n"
                                "\n"
                                "public class Names {\n"
                                "    private int count;\n"
                                "\n"
                                "    int total(int n) {\n"
                                "        int sum = count * n;\n"
                                "        return sum;\n"
                                "    }\n"
                                "\n"
                                "    List<String> names(List<String> in) {\n"
                                "        return in;\n"
                                "    }\n"
                                "}\n";

// In this order on one document, as the rows above.
const ModelEdit declarationEdits[] = {
    {"TypeIntoBody", "count * n", 9, "", "1"},
    {"RenameLocal", "int sum", 4, "sum", "all"},
    {"LineBeforeAMethod", "    int total", 0, "", "\n"},
    {"RenameMethod", "int total(", 4, "total", "sum"},
    {"RetypeParameter", "sum(int n)", 4, "int", "long"},
    {"RetypeResult", "    int sum(", 4, "int", "long"},
    {"ImportAnotherList", "import java.util.List;", 7, "java.util.List", "java.awt.List"},
    {"ImportTheListBack", "import java.awt.List;", 7, "java.awt.List", "java.util.List"},
    {"AddField", "    private int count;\n", 23, "", "    String label;\n"},
    {"RetypeField", "String label;", 0, "String", "Object"},
    {"RemoveField", "    Object label;\n", 0, "    Object label;\n", ""},
    {"AddNestedClass", "    List<String> names", 0, "", "    static class Box {\n    }\n\n"},
    {"AddMethodToNestedClass", "static class Box {\n", 19, "", "        int size() {\n            return 0;\n        }\n"},
    {"TypeIntoNestedMethod", "return 0;", 7, "", "1"},
    {"RemoveNestedClass", "    static class Box {", 0, "    static class Box {\n        int size() {\n            return 10;\n        }\n    }\n\n", ""},
    {"CommentAMethodOut", "    List<String> names", 0, "", "//"},
    {"CommentGone", "//    List<String> names", 0, "//", ""},
    {"AddTopLevelClass", "", 0, "", "\nclass Other {\n}\n"},
    {"RemoveTopLevelClass", "\nclass Other {\n}\n", 0, "\nclass Other {\n}\n", ""},
    {"ChangeSuperclass", "public class Names {", 18, "", " extends Object"},
};

// The check runs in both directions: a declaration that changes without a note fails, and so does
// a note without such a change. Turning count * n into count * n1 must give no note, while
// renaming total to sum must give one.
TEST(IncrementalModel, TheFileTellsOtherFilesWhenWhatItDeclaresChanged)
{
    IncTokenStreamImpl::setTraceSink({});
    std::string text = namesSource;
    // Declared before the file, which is given its address, so it is destroyed after it.
    NotedOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    file->setFilePath(String("./shop/Names.java"));
    IncTokenStreamImpl tokens;
    file->parse(SourceParseInput::incremental(QStringLiteral("Names.java"), TextSnapshot(text, 4), tokens, IncEdit{}));
    // The baseline for the first row. Notes from the parse above do not matter, because the
    // counter is read anew before each edit.
    std::string declared = declaredText(*file);
    for (const ModelEdit& e : declarationEdits) {
        SCOPED_TRACE(e.name);
        IncEdit edit;
        const std::string problem = applyRow(text, e, edit);
        ASSERT_EQ(problem, "");
        const int notesBefore = owner.notes;
        file->parse(SourceParseInput::incremental(QStringLiteral("Names.java"), TextSnapshot(text, 4), tokens, edit));
        const std::string now = declaredText(*file);
        // Compares two yes-or-no answers, not the number of notes.
        EXPECT_EQ(owner.notes != notesBefore, now != declared) << "before:\n" << declared << "after:\n" << now;
        // Each row is measured against the one before, not against the start. ImportTheListBack
        // restores an earlier text, yet it is judged as a change from java.awt.List.
        declared = now;
    }
    file->cleanUpSerialized();
    IncTokenStreamImpl::setTraceToLog();
}

} // namespace
