// What re-declaring a member whose declaration did not change costs: the part of every
// keystroke's walk that meets the model, for each member of the file. A class of N methods
// (int methodK(int a, List<String> l), as the generated keystroke file has them) and N/4
// fields is declared once; each iteration then does what a re-walk of the same text does to
// it: the class ages its members, a fresh template of each member (with a new syntax node) is
// built, declared into the class and let go, and the class drops what was not declared again.
// Building the templates is the walker's own work: the rows with declared=0 time it alone, to
// be taken from the rows with declared=1. The JDK's class library is loaded first, so that the
// model's member index is as large as an editor's. ns_per_member is the time per member.

#include "analysis/SourceFileSet.h"
#include "codemodel/AstNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TypeArgument.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A syntax node as far as the model sees one: its span and its back pointer to the member.
class BenchNode : public AstNodeHandle
{
public:
    explicit BenchNode(int line) : line(line) {}
    bool getStart(int& l, int& c) const override
    {
        l = line;
        c = 2;
        return true;
    }
    bool getEnd(int& l, int& c) const override
    {
        l = line + 12;
        c = 3;
        return true;
    }
    CodeUnit* getCodeUnit() const override { return unit; }
    void setCodeUnit(CodeUnit* u) override { unit = u; }

private:
    int line;
    CodeUnit* unit = nullptr;
};

JavaType listOfString()
{
    JavaType list(JavaType::ClassType);
    list.name = QualifiedName(String("List"));
    antlr_improved::RefCount<TypeArgument> argument(new TypeArgument());
    argument->type = JavaType(JavaType::ClassType);
    argument->type.name = QualifiedName(String("String"));
    list.firstArgument = argument;
    return list;
}

void place(CommonInfo& member, int line, int column, int length)
{
    member.setAstNode(antlr_improved::RefCount<AstNodeHandle>(new BenchNode(line)));
    member.line = line;
    member.column = column;
    member.nameLength = length;
}

// The templates a walk of the class builds for its k-th method: the method with its two
// parameters, and a field after every fourth method.
void buildTemplates(int k, std::vector<LSymbolRef>& out)
{
    static const JavaType list = listOfString();
    out.clear();
    const int line = 8 + 15 * k;
    const String name = String::fromStdString("method" + std::to_string(k));
    MethodInfoRef method(new MethodInfo(name, JavaModifiers()));
    place(*method, line, 6, name.length());
    FieldInfoRef a(new FieldInfo(String("a"), JavaModifiers(), JavaType(JavaType::Int)));
    place(*a, line, 18, 1);
    method->addParameter(a, false);
    FieldInfoRef l(new FieldInfo(String("l"), JavaModifiers(), list));
    place(*l, line, 34, 1);
    method->addParameter(l, false);
    method->setResultType(JavaType(JavaType::Int));
    out.push_back(LSymbolRef(method));
    if (k % 4 == 0) {
        const String fieldName = String::fromStdString("field" + std::to_string(k));
        FieldInfoRef field(new FieldInfo(fieldName, JavaModifiers(), JavaType(JavaType::Long)));
        place(*field, line + 1, 7, fieldName.length());
        out.push_back(LSymbolRef(field));
    }
}

// One walk of the class: each member's template is built, declared (unless only the
// templates are asked for) and let go at once, as the walker does.
size_t walk(ClassInfo& cls, int methods, bool declare)
{
    std::vector<LSymbolRef> templates;
    size_t members = 0;
    if (declare)
        cls.ageMembers();
    for (int k = 0; k < methods; ++k) {
        buildTemplates(k, templates);
        members += templates.size();
        if (!declare)
            continue;
        for (LSymbolRef& symbol : templates) {
            LSymbolRef kept = symbol->getKind() == CodeUnit::KindMethod ? cls.addMethod(symbol, CodeUnit::TemplateUse::HandOver)
                                                                       : cls.addField(symbol, CodeUnit::TemplateUse::HandOver);
            if (auto* member = dynamic_cast<CommonInfo*>(kept.get()); member && member->astNode)
                member->astNode->setCodeUnit(member);
        }
    }
    if (declare)
        cls.removeStaleMembers();
    return members;
}

// Arguments: the number of methods; 1 declares the members, 0 only builds their templates
// (the walker's part, to be taken from the first figure).
void BM_RedeclareUnchangedMembers(benchmark::State& state)
{
    QString error;
    if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error)) {
        state.SkipWithError("no JDK");
        return;
    }
    const int methods = int(state.range(0));
    const bool declare = state.range(1) != 0;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef cls(new ClassInfo());
    cls->setName(String("Big"));
    const size_t members = walk(*cls, methods, true);
    for (auto _ : state)
        walk(*cls, methods, declare);
    if (cls->methods.getCount() != methods || cls->fields.getCount() != int(members) - methods)
        state.SkipWithError("the class lost members");
    state.counters["members"] = double(members);
    state.counters["member_index"] = double(getGlobalMemberIndex().getCount());
    state.counters["ns_per_member"] =
        benchmark::Counter(double(members) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    lock.unlock();
    cls->ageMembers();
    cls->removeStaleMembers();
}
BENCHMARK(BM_RedeclareUnchangedMembers)
    ->ArgNames({"methods", "declared"})
    ->Args({670, 0})
    ->Args({670, 1})
    ->Args({2670, 0})
    ->Args({2670, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
