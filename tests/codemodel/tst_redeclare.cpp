// Declaring a method again, as every re-parse of its file does: the method of the previous parse
// takes the new declaration. Its parameters are the ones the model already knows when their
// names stand where they stood (the same objects, at their new places), and a new set
// otherwise; either way the member index holds exactly the method's parameters under their
// names, the delta tells the same, and the parameters leave the index with the method.

#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Parameter
{
    const char* name; // null: a parameter without name (read from a class file)
    const char* type; // as written
};

struct Redeclaration
{
    const char* name;
    std::vector<Parameter> before;
    std::vector<Parameter> after;
    bool sameParameters; // the parameters of the first declaration take the second
    bool changed;        // the delta tells of a changed method
};

const Redeclaration redeclarations[] = {
    {"NothingChanged", {{"a", "int"}, {"l", "List<String>"}}, {{"a", "int"}, {"l", "List<String>"}}, true, false},
    {"ATypeWrittenInFull", {{"l", "List<String>"}}, {{"l", "java.util.List<String>"}}, true, true},
    {"TwoParametersOfOneName", {{"a", "int"}, {"a", "int"}}, {{"a", "int"}, {"a", "int"}}, true, false},
    {"NoParameters", {}, {}, true, false},
    {"UnnamedParameters", {{nullptr, "int"}, {nullptr, "String"}}, {{nullptr, "int"}, {nullptr, "String"}}, true, false},
    {"ARenamedParameter", {{"a", "int"}, {"l", "List<String>"}}, {{"a", "int"}, {"list", "List<String>"}}, false, true},
    {"NamesSwapped", {{"a", "int"}, {"b", "int"}}, {{"b", "int"}, {"a", "int"}}, false, true},
    {"ANameGiven", {{nullptr, "int"}}, {{"a", "int"}}, false, true},
};

// The template a walk of the method's head builds, its parameters placed on the given line.
MethodInfoRef methodTemplate(const std::vector<Parameter>& parameters, int line)
{
    MethodInfoRef method(new MethodInfo(String("run"), JavaModifiers()));
    method->setResultType(JavaType(JavaType::Void));
    method->line = line;
    method->column = 10;
    int column = 14;
    for (const Parameter& p : parameters) {
        FieldInfoRef parameter(new FieldInfo(p.name ? String(p.name) : String::sharedNull(), JavaModifiers(),
                                             JavaType::fromString(String(p.type))));
        parameter->line = line;
        parameter->column = column;
        column += 10;
        method->addParameter(parameter, false);
    }
    return method;
}

std::vector<FieldInfoRef> parametersOf(const MethodInfo& method)
{
    std::vector<FieldInfoRef> out;
    for (int i = 0; i < method.getParameterCount(); ++i)
        out.push_back(method.getParameter(i));
    return out;
}

// The entries of the member index under name whose symbol is one of these.
std::vector<const LSymbol*> indexed(const String& name, const std::vector<FieldInfoRef>& among)
{
    std::vector<const LSymbol*> out;
    auto range = getGlobalMemberIndex().equalRange(name);
    for (auto it = range.first; it != range.second; ++it)
        for (const FieldInfoRef& p : among)
            if (it->second.get() == p.get())
                out.push_back(p.get());
    return out;
}

// Declares the method into the class as a walk does (aged, declared, swept); the delta of it.
DeltaRef declare(ClassInfo& cls, const MethodInfoRef& method, MethodInfoRef& kept)
{
    DeltaQueue queue;
    addDeltaListener(&queue);
    {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        cls.ageMembers();
        kept = MethodInfoRef(cls.addMethod(LSymbolRef(method), CodeUnit::TemplateUse::HandOver));
        cls.removeStaleMembers();
    }
    removeDeltaListener(&queue);
    return queue.pop();
}

class Redeclare : public ::testing::TestWithParam<Redeclaration>
{
};

TEST_P(Redeclare, TheMemberIndexHoldsTheMethodsParameters)
{
    const Redeclaration& row = GetParam();
    ClassInfoRef cls(new ClassInfo());
    cls->setQualifiedName(QualifiedName(String("p.Task")));
    MethodInfoRef first, second;
    declare(*cls, methodTemplate(row.before, 5), first);
    ASSERT_TRUE(first);
    const std::vector<FieldInfoRef> firstParameters = parametersOf(*first);

    DeltaRef delta = declare(*cls, methodTemplate(row.after, 9), second);
    ASSERT_EQ(second.get(), first.get()) << "the method of the first declaration takes the second";
    EXPECT_EQ(cls->methods.getCount(), 1);
    const std::vector<FieldInfoRef> parameters = parametersOf(*second);
    ASSERT_EQ(parameters.size(), row.after.size());
    EXPECT_EQ(parameters == firstParameters, row.sameParameters);
    for (size_t i = 0; i < parameters.size(); ++i) {
        SCOPED_TRACE(i);
        const FieldInfo& p = *parameters[i];
        EXPECT_EQ(p.parent, second.get());
        EXPECT_EQ(p.line, 9) << "the parameter stands where the second declaration put it";
        EXPECT_EQ(p.column, 14 + 10 * int(i));
        EXPECT_EQ(p.type.toString().toCString(), QString::fromUtf8(row.after[i].type));
        if (!row.after[i].name) {
            EXPECT_TRUE(p.name.isNull());
            continue;
        }
        EXPECT_EQ(p.name.toCString(), QString::fromUtf8(row.after[i].name));
        // Once in the index, in the method's own place there, each of its name in order.
        std::vector<const LSymbol*> ofName;
        for (const FieldInfoRef& q : parameters)
            if (!q->name.isNull() && q->name.equals(p.name))
                ofName.push_back(q.get());
        EXPECT_EQ(indexed(p.name, parameters), ofName);
        auto scope = getGlobalMemberIndex().scopeRange(p.name, second.get());
        EXPECT_EQ(size_t(std::distance(scope.first, scope.second)), ofName.size());
    }
    // Parameters the method no longer has are out of the index.
    for (const FieldInfoRef& old : firstParameters) {
        if (std::find(parameters.begin(), parameters.end(), old) == parameters.end() && !old->name.isNull()) {
            EXPECT_TRUE(indexed(old->name, {old}).empty()) << old->name.toCString().toStdString();
        }
    }
    ASSERT_TRUE(row.changed == bool(delta));
    if (delta) {
        EXPECT_EQ(delta->changed, (Delta::SymbolSet{LSymbolRef(second)}));
        EXPECT_TRUE(delta->added.empty());
        EXPECT_TRUE(delta->removed.empty());
    }

    // A walk that no longer declares the method takes it out; once let go (the delta that told
    // of it too), its parameters leave the index with it.
    delta = nullptr;
    {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        cls->ageMembers();
        cls->removeStaleMembers();
    }
    EXPECT_EQ(cls->methods.getCount(), 0);
    first = second = nullptr;
    for (const FieldInfoRef& p : parameters) {
        if (!p->name.isNull()) {
            EXPECT_TRUE(indexed(p->name, {p}).empty()) << p->name.toCString().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Redeclare, ::testing::ValuesIn(redeclarations),
                         [](const ::testing::TestParamInfo<Redeclaration>& info) { return std::string(info.param.name); });


// A class's member tables find the group of a name by a hash table kept beside the map. A
// table that keeps one answers every search and change as a table without one: random adds
// in the three modes, slots found and filled, removals by symbol, by name and during a walk,
// copies into the table and clearing, over symbols of a few names in a few scopes, some of
// them declared (generation 2) at the time of the search.
TEST(GroupIndex, ATableWithItAnswersAsOneWithout)
{
    ClassInfoRef ownerA(new ClassInfo()), ownerB(new ClassInfo());
    const CodeUnit* scopes[] = {ownerA.get(), ownerB.get(), nullptr};
    const char* names[] = {"a", "run", "runAll", "x"};
    std::vector<LSymbolRef> pool;
    for (const char* name : names)
        for (const CodeUnit* scope : scopes)
            for (int variant = 0; variant < 3; ++variant) {
                LSymbolRef symbol;
                if (variant == 2) {
                    symbol = LSymbolRef(new FieldInfo(String(name), JavaModifiers(), JavaType(JavaType::Int)));
                } else {
                    MethodInfoRef method(new MethodInfo(String(name), JavaModifiers()));
                    method->newParameter(JavaModifiers(), String("p"), JavaType::fromString(String(variant ? "List" : "java.util.List")));
                    symbol = LSymbolRef(method);
                }
                symbol->parent = const_cast<CodeUnit*>(scope);
                pool.push_back(symbol);
            }
    SymbolsTable plain, indexed;
    indexed.keepGroupIndex();
    auto entriesOf = [](const SymbolsTable& table) {
        std::vector<std::tuple<QString, const CodeUnit*, uint32_t, const LSymbol*>> out;
        for (const auto& entry : table)
            out.emplace_back(entry.first.text(), entry.first.scope, entry.first.order, entry.second.get());
        return out;
    };
    std::mt19937 random(20261217);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const LSymbolRef& symbol = pool[pick(pool.size())];
        symbol->generation = pick(3) == 0 ? GenerationDeclared : GenerationAged;
        switch (pick(9)) {
        case 0:
        case 1:
        case 2: {
            const int mode = int(pick(3));
            ASSERT_EQ(plain.add(symbol, mode), indexed.add(symbol, mode));
            break;
        }
        case 3:
        case 4: {
            const CodeUnit* scope = scopes[pick(3)];
            LSymbolRef* a = plain.findSlot(scope, symbol->name, symbol.get());
            LSymbolRef* b = indexed.findSlot(scope, symbol->name, symbol.get());
            ASSERT_EQ(a->get(), b->get());
            if (!*a)
                *a = *b = symbol;
            break;
        }
        case 5:
            ASSERT_EQ(plain.remove(symbol), indexed.remove(symbol));
            break;
        case 6:
            if (pick(4) == 0) {
                ASSERT_EQ(plain.removeName(symbol->name), indexed.removeName(symbol->name));
            }
            break;
        case 7: {
            // A sweep drops the entries of the symbol's name as a walk passes them.
            for (SymbolsTable* table : {&plain, &indexed})
                for (auto it = table->begin(); it != table->end();) {
                    const bool drop = it->second == symbol;
                    ++it;
                    if (drop)
                        it = table->erase(it);
                }
            break;
        }
        case 8:
            if (pick(10) == 0) {
                plain.clear();
                indexed.clear();
            } else {
                SymbolsTable source;
                source.add(symbol);
                const bool scopeless = pick(2) == 0;
                source.copyInto(plain, 0, scopeless);
                source.copyInto(indexed, 0, scopeless);
            }
            break;
        }
        ASSERT_EQ(entriesOf(plain), entriesOf(indexed));
        ASSERT_EQ(plain.getCount(), indexed.getCount());
    }
}

} // namespace
