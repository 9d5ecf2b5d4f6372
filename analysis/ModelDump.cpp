/*
 * Writes a parsed file's model as indented text, one line per item. dumpSourceModel() prints the
 * package and imports, then hands each top-level class to the Dumper, and ends with the errors.
 * The Dumper recurses from classes to members, method bodies and nested statements, and back to
 * classes for those declared in a statement's scope. All output collects in one stream, so the
 * order of the calls is the order of the text.
 */
#include "analysis/ModelDump.h"

#include "analysis/JavaStatement.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/TypeParameterInfo.h"

#include <algorithm>
#include <sstream>

namespace {

// A null string becomes an empty one; other text is converted to UTF-8.
std::string text(const String& s)
{
    return s.isNull() ? std::string() : s.toStdString(CodePageUtf8);
}

// Gives the set modifiers in code order, such as "[public static]", or "[]" when none is set.
std::string flags(const JavaModifiers& m)
{
    std::string out;
    for (int code = 0; code < JavaModifiers::CodeCount; ++code)
        if (m.test(code)) {
            // The index is the modifier code, so the names must follow the order of the codes. A
            // code added without a name would leave a null pointer here, which must not be
            // appended to a string.
            static const char* const names[JavaModifiers::CodeCount] = {
                "public", "private", "protected", "static", "final", "synchronized", "volatile", "transient",
                "native", "interface", "abstract", "strictfp", "threadsafe", "annotation", "enum"};
            out += out.empty() ? "" : " ";
            out += names[code];
        }
    return "[" + out + "]";
}

// A missing type and one with empty text both show as "-", so the type's column in a line is never
// blank.
std::string typeText(const JavaType& t)
{
    std::string s = t.kind == JavaType::NoType ? std::string("-") : text(t.toString());
    return s.empty() ? std::string("-") : s;
}

std::string at(const CommonInfo& c)
{
    return "@" + std::to_string(c.line) + ":" + std::to_string(c.column);
}

std::string range(const PositionRecord& r)
{
    return std::to_string(r.startLine) + ":" + std::to_string(r.startColumn) + "-" + std::to_string(r.endLine) + ":"
        + std::to_string(r.endColumn);
}

// Two parameters give for instance "<T extends A, U> ". The blank at the end lets callers put the
// name directly after it, and without parameters nothing is added.
std::string typeParameters(const CommonInfo& c)
{
    if (c.typeParameters.isNull() || c.typeParameters.isEmpty())
        return std::string();
    std::string s = "<";
    for (int i = 0; i < c.typeParameters.size(); ++i) {
        auto p = c.typeParameters.get(i);
        s += (i ? ", " : "") + text(p->name);
        if (!p->bounds.isNull())
            s += " extends " + text(p->bounds);
    }
    return s + "> ";
}

// The numbers have to agree with the kinds that JavaStatement uses. Those without a case, such as
// 11 or 14, print as "statement".
const char* kindName(int kind)
{
    switch (kind) {
    case 1: return "expression";
    case 2: return "labeled";
    case 3: return "if";
    case 4: return "for";
    case 5: return "foreach";
    case 6: return "while";
    case 7: return "do";
    case 8: return "break";
    case 9: return "continue";
    case 10: return "return";
    case 13: return "synchronized";
    case 15: return "catch";
    case 16: return "block";
    case 18: return "empty";
    case 19: return "variable";
    default: return "statement";
    }
}

class Dumper
{
public:
    std::ostringstream out;

    void line(int depth, const std::string& s) { out << std::string(size_t(depth) * 2, ' ') << s << '\n'; }

    // Prints the statement's own line, then the locals and classes of its scope, then its
    // children, all one level deeper. A block could read "block depth=2 4:5-9:6".
    void statement(const JavaStatement& s, int depth)
    {
        std::string head = kindName(s.kind);
        if (s.kind == JavaStatement::BlockKind) {
            if (auto* b = dynamic_cast<const JavaStatementBlock*>(&s))
                head += " depth=" + std::to_string(b->depth);
        }
        if (s.range.startLine)
            head += " " + range(s.range);
        line(depth, head);
        if (s.scope) {
            for (const LSymbolRef& v : s.scope->localVariableOrder) {
                auto f = FieldInfoRef(v);
                line(depth + 1, "local " + typeText(f->type) + " " + text(f->name) + " " + at(*f));
            }
            // Classes declared in the scope go through classInfo(), which prints their members and
            // bodies in full.
            for (const LSymbolRef& c : s.scope->localClassOrder)
                if (auto cls = ClassInfoRef(c))
                    classInfo(*cls, depth + 1);
        }
        for (const JavaStatementRef& child : s.getChildren())
            if (child)
                statement(*child, depth + 1);
    }

    // Serves methods and initializers alike; `what` is the word that opens the line. A method
    // might read "method int f(int a) [public] @3:9 3:5-5:6": the name's place follows the "@",
    // the whole range comes last.
    void method(const MethodInfo& m, int depth, const char* what)
    {
        std::string s = std::string(what) + " " + typeParameters(m) + typeText(m.resultType) + " " + text(m.name) + "(";
        for (int i = 0; i < m.getParameterCount(); ++i) {
            auto p = m.getParameter(i);
            s += (i ? ", " : "") + typeText(p->type) + " " + text(p->name);
        }
        s += ") " + flags(m.modifiers) + " " + at(m);
        if (m.position.startLine)
            s += " " + range(m.position);
        line(depth, s);
        // Without a body only the signature line is printed.
        if (auto body = antlr_improved::RefCount<JavaStatement>(m.getBody()))
            statement(*body, depth + 1);
    }

    void classInfo(const ClassInfo& c, int depth)
    {
        std::string s = "class " + typeParameters(c) + text(c.qualifiedName.toString()) + " " + flags(c.modifiers);
        if (!c.superclass.isEmpty())
            s += " extends " + text(c.superclass.toString());
        if (!c.interfaces.empty()) {
            s += " implements";
            for (size_t i = 0; i < c.interfaces.size(); ++i)
                s += (i ? ", " : " ") + text(c.interfaces[i].toString());
        }
        s += " " + at(c);
        if (c.position.startLine)
            s += " " + range(c.position);
        line(depth, s);
        members(c, depth + 1);
    }

    // Orders by line, then column, so the text does not depend on the order in which the model's
    // containers hold their entries. The sort is stable: items at the same position keep their
    // container order. The list is taken by value, which leaves the caller's own unchanged.
    template <class T>
    static std::vector<T> sortedByPosition(std::vector<T> list)
    {
        std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) {
            return a->line != b->line ? a->line < b->line : a->column < b->column;
        });
        return list;
    }

    void members(const ClassInfo& c, int depth)
    {
        std::vector<FieldInfoRef> fields;
        for (const auto& e : c.fields)
            fields.push_back(FieldInfoRef(e.second));
        for (const auto& f : sortedByPosition(fields))
            line(depth, "field " + typeText(f->type) + " " + text(f->name) + " " + flags(f->modifiers) + " " + at(*f));
        std::vector<MethodInfoRef> methods;
        for (const auto& e : c.methods)
            methods.push_back(MethodInfoRef(e.second));
        for (const auto& m : sortedByPosition(methods))
            method(*m, depth, "method");
        // Initializers are printed in their stored order, without sorting by position.
        for (const MethodInfoRef& init : c.initializers)
            if (init)
                method(*init, depth, "initializer");
        std::vector<ClassInfoRef> inner;
        for (const auto& e : c.innerClasses)
            inner.push_back(ClassInfoRef(e.second));
        for (const auto& i : sortedByPosition(inner))
            classInfo(*i, depth);
        // Children that are not classes are passed over, since the cast gives null for them.
        for (const CodeUnitRef& child : c.children)
            if (auto a = ClassInfoRef(child))
                classInfo(*a, depth);
    }
};

} // namespace

std::string dumpSourceModel(SourceFileInfo& file)
{
    Dumper d;
    // A file without a package object prints "package -", while a package whose name is empty
    // prints "package (default)".
    std::string pkg = file.package ? text(file.package->getQualifiedName().toString()) : std::string("-");
    d.line(0, "package " + (pkg.empty() ? std::string("(default)") : pkg));
    for (const auto& import : file.imports)
        d.line(0, std::string("import ") + (import->isStatic ? "static " : "") + import->getName().toStdString());
    std::vector<ClassInfoRef> top;
    for (const auto& e : file.classes) {
        auto c = ClassInfoRef(e.second);
        // Only classes directly under the file's package start here. The others are reached
        // through the class or scope that holds them, and taking them here as well would print
        // them twice.
        if (c && c->parent == static_cast<CodeUnit*>(file.package.get()))
            top.push_back(c);
    }
    for (const auto& c : Dumper::sortedByPosition(top))
        d.classInfo(*c, 0);
    // An error without a token is given the position 0:0. Errors keep the order of their list, and
    // the syntax errors follow with a prefix of their own.
    for (const auto& e : file.getErrorLists().combined())
        d.line(0, "error " + std::to_string(e.token ? e.token->getLine() : 0) + ":"
                      + std::to_string(e.token ? e.token->getColumn() : 0) + " " + e.message);
    for (const auto& e : file.getErrorLists().syntax())
        d.line(0, "syntax error " + std::to_string(e.token ? e.token->getLine() : 0) + ":"
                      + std::to_string(e.token ? e.token->getColumn() : 0) + " " + e.message);
    return d.out.str();
}
