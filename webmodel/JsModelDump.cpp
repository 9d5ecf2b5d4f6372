#include "webmodel/JsModelDump.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsMethodType.h"
#include "webmodel/JsTypeLibrary.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

std::string text(const String& s)
{
    return s.isNull() ? std::string() : s.toUtf8();
}

// A type as the dump shows it: "-" for no type, "?" for a name that resolves to nothing, an
// unnamed class by its type name.
std::string shownType(JsTypeRef& ref)
{
    JsClass* cls = ref.resolve();
    if (!cls) {
        bool named = !ref.typeName().isNull() && ref.typeName().length() > 0;
        bool deferred = !ref.expression().isNull() && ref.expression().length() > 0;
        return named || deferred ? "?" : "-";
    }
    std::string shown = text(describeJsType(cls));
    return shown.empty() ? text(cls->getTypeName()) : shown;
}

bool isFileName(const String& name)
{
    return name == String("this") || name == String("self") || name == String("window");
}

// Members deeper than this share its indentation (a dump grows with the members, not with the
// square of their depth).
constexpr size_t MaxIndentLevel = 100;

// Depth first with a stack of its own: a chain of members or functions in functions nests
// classes as deep as the script does. A class already being printed above ends its branch.
class ModelPrinter
{
public:
    explicit ModelPrinter(JsModelDumpCounts& counts) : m_counts(counts) {}

    void print(JsClass* root)
    {
        enter(root, 0);
        while (!m_steps.empty()) {
            const Step step = m_steps.back();
            m_steps.pop_back();
            if (step.member)
                printMember(step.member, step.depth);
            else
                m_path.erase(step.leaving);
        }
    }

    std::ostringstream out;

private:
    // A member to print, or the end of the members of a class (it is then off the path).
    struct Step
    {
        JsField* member = nullptr;
        JsClass* leaving = nullptr;
        int depth = 0;
    };

    // The members of a class in their places' order, as steps taken from the back.
    void enter(JsClass* cls, int depth)
    {
        if (!cls || !m_path.insert(cls).second)
            return;
        std::vector<JsField*> members;
        for (const JsCollection* c : {cls->getFieldCollection(), cls->getMethodCollection()}) {
            for (int i = 0; i < c->size(); ++i) {
                auto* m = static_cast<JsField*>(c->get(i));
                if (m && m->getOwner() == cls && !m->isBuiltin() && !isFileName(m->getName()))
                    members.push_back(m);
            }
        }
        std::stable_sort(members.begin(), members.end(), [](JsField* a, JsField* b) {
            return a->declLine() != b->declLine() ? a->declLine() < b->declLine() : a->declColumn() < b->declColumn();
        });
        m_steps.push_back({nullptr, cls, depth});
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            m_steps.push_back({*it, nullptr, depth});
    }

    void printMember(JsField* m, int depth)
    {
        out << std::string(std::min(static_cast<size_t>(depth), MaxIndentLevel) * 2, ' ') << m->declLine() << ':'
            << m->declColumn() << ' ';
        ++m_counts.members;
        JsClass* cls = m->type().resolve();
        if (auto* fn = dynamic_cast<JsMethodType*>(cls)) {
            ++m_counts.functions;
            out << "function " << text(m->getName()) << '(' << text(fn->parameterText()) << ") "
                << shownType(fn->returnType()) << '\n';
            if (!fn->isBuiltin())
                enter(fn->bodyScope(), depth + 1);
            return;
        }
        out << "var " << text(m->getName()) << ' ' << shownType(m->type()) << '\n';
        if (cls && !cls->isBuiltin() && !m->type().isPending())
            enter(cls, depth + 1);
    }

    JsModelDumpCounts& m_counts;
    std::set<JsClass*> m_path;
    std::vector<Step> m_steps;
};

} // namespace

std::string dumpJsModel(JsFileUnit& unit, JsModelDumpCounts* counts)
{
    JsModelDumpCounts local;
    ModelPrinter printer(counts ? *counts : local);
    printer.print(unit.globalHolder());
    return printer.out.str();
}

std::string dumpJsEvaluation(JsFileUnit& unit, const std::string& expression, int line, int column)
{
    JsClassRef scope = line > 0 ? unit.findScopeAt(line, column, false) : JsClassRef(unit.globalHolder());
    JsTypeRef type = JsTypeRef::fromExpression(String::fromStdString(expression), scope.get());
    JsClass* cls = type.resolve();
    std::ostringstream out;
    out << "type=" << (cls ? text(cls->getTypeName()) : std::string("none")) << '\n';
    long count = 0;
    if (cls) {
        std::unique_ptr<JsCollection> members(cls->getAllMembers());
        members->sort();
        for (int i = 0; i < members->size(); ++i) {
            out << text(members->get(i)->getDescription()) << '\n';
            ++count;
        }
    }
    out << "members=" << count << '\n';
    return out.str();
}

std::string dumpJsLibrary()
{
    const JsTypeLibrary& library = jsTypeLibrary();
    std::ostringstream out;
    const int n = library.typesById ? library.typesById->size() : 0;
    for (int i = 0; i < n; ++i) {
        auto* cls = static_cast<JsClass*>(library.typesById->get(i));
        if (!cls)
            continue;
        const int members = cls->getFieldCollection()->size() + cls->getMethodCollection()->size();
        out << text(jsTypeIdAt(i)) << ' ' << text(cls->getName()) << " extends="
            << (cls->baseTypeName().isNull() ? std::string("-") : text(cls->baseTypeName())) << " members=" << members << '\n';
    }
    out << "types=" << n << '\n';
    return out.str();
}
