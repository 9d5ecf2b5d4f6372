#include "assist/ui/PanJsView.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsMethodType.h"

#include <QStringList>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// Names the outline never lists: the global object's aliases.
bool isGlobalAlias(const QString& name)
{
    return name == QLatin1String("this") || name == QLatin1String("self") || name == QLatin1String("window");
}

} // namespace

PanJsView::PanJsView(const OutlineServices& services, QWidget* parent) : TagOutlineFrame(services, parent)
{
    setObjectName(QStringLiteral("PanJsView"));
}

void PanJsView::ShowFile(AdmFile* file)
{
    if (file == this->file() && file)
        return;
    setFile(file);
    Refresh(false);
}

void PanJsView::Refresh(bool afterParse)
{
    ++m_refreshes;
    AdmJavaSource* source = parsedSource(!afterParse);
    JsFileUnitRef unit = source ? source->info().getJsFileUnit() : JsFileUnitRef();
    ShowUnit(unit.get());
}

void PanJsView::ShowUnit(JsFileUnit* unit)
{
    clearTree();
    if (!unit) {
        showNoDocument();
        return;
    }
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        build(unit->globalScope().resolveLazily());
    }
    tree()->setUpdatesEnabled(false);
    expandAll();
    tree()->setUpdatesEnabled(true);
    if (QTreeWidgetItem* first = tree()->topLevelItem(0))
        tree()->scrollToItem(first);
}

namespace {

// A step of the outline's walk: a member whose item goes under a parent, with the members of
// its type under it; or the end of the members of a type (it is then off the path).
struct OutlineStep
{
    JsField* member = nullptr;
    bool method = false;
    JsMethodType* scopeFunction = nullptr; // the function whose body scope holds the member
    QTreeWidgetItem* parent = nullptr;
    int level = 0;
    JsClass* leaving = nullptr;
};

// The members of a type as steps, in the reverse of their order (the walk takes them from the
// back): the variables and then the functions.
void pushMemberSteps(std::vector<OutlineStep>& steps, JsClass* type, JsMethodType* function, QTreeWidgetItem* parent, int level)
{
    const size_t first = steps.size();
    for (const auto& [collection, method] : {std::pair(type->getFieldCollection(), false), std::pair(type->getMethodCollection(), true)})
        for (int i = 0; i < collection->size(); ++i)
            if (auto* member = dynamic_cast<JsField*>(collection->get(i)); member && !member->isBuiltin())
                steps.push_back({member, method, function, parent, level, nullptr});
    std::reverse(steps.begin() + std::ptrdiff_t(first), steps.end());
}

// The item of a member and the type whose members go under it; false for a member the outline
// leaves out (an alias of the global object, a parameter, a function of no user type).
bool describeMember(const OutlineStep& step, TagObject& tag, JsClass*& type, JsMethodType*& function)
{
    const QString name = textOf(step.member->getName());
    if (step.method) {
        auto* methodType = dynamic_cast<JsMethodType*>(step.member->type().resolveLazily());
        if (name.isEmpty() || !methodType || methodType->isBuiltin())
            return false;
        tag = {name + QLatin1Char('(') + textOf(methodType->parameterText()) + QLatin1Char(')'), step.member->declLine(),
               step.member->declColumn()};
        type = methodType->getBodyScope();
        function = methodType;
        return true;
    }
    if (name.isEmpty())
        return false;
    const QStringList parameters =
        step.scopeFunction ? textOf(step.scopeFunction->parameterText()).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    if (isGlobalAlias(name) || parameters.contains(name))
        return false;
    tag = {name, step.member->declLine(), step.member->declColumn()};
    type = step.member->type().resolveLazily();
    function = nullptr;
    return true;
}

} // namespace

void PanJsView::build(JsClass* globalType)
{
    // Depth first with a stack of its own: a chain of members ("a.b.b...") or of functions in
    // functions nests types as deep as the script does.
    std::vector<OutlineStep> steps;
    std::unordered_set<JsClass*> onPath;
    const auto enter = [&steps, &onPath](JsClass* type, JsMethodType* function, QTreeWidgetItem* parent, int level) {
        if (!type || type->isBuiltin() || !onPath.insert(type).second)
            return;
        OutlineStep leave;
        leave.leaving = type;
        steps.push_back(leave);
        pushMemberSteps(steps, type, function, parent, level);
    };
    enter(globalType, nullptr, nullptr, 0);
    while (!steps.empty()) {
        const OutlineStep step = steps.back();
        steps.pop_back();
        if (step.leaving) {
            onPath.erase(step.leaving);
            continue;
        }
        TagObject tag;
        JsClass* type = nullptr;
        JsMethodType* function = nullptr;
        if (!describeMember(step, tag, type, function))
            continue;
        QTreeWidgetItem* item = addItem(step.parent, tag);
        if (step.level + 1 < MaxItemDepth)
            enter(type, function, item, step.level + 1);
        else // listed after the item, at its level
            enter(type, function, step.parent, step.level);
    }
}

void PanJsView::onItemActivated(QTreeWidgetItem* item)
{
    const TagObject* tag = tagObjectOf(item);
    if (!tag || tag->line <= 0 || tag->column <= 0)
        return;
    // The caret goes just before the end of the name.
    const int open = tag->text.indexOf(QLatin1Char('('));
    const int nameLength = open >= 0 ? open : int(tag->text.size());
    showPlace(tag->line, tag->column + nameLength - 1, true);
    tree()->setCurrentItem(item);
}

void PanJsView::focusInEvent(QFocusEvent* event)
{
    TagOutlineFrame::focusInEvent(event);
    Refresh(false);
}

bool PanJsView::event(QEvent* event)
{
    if (MessageEvent* message = MessageEvent::from(event); message && message->message() == MessageIds::OutlineFileParsed) {
        Refresh(true);
        message->setResult(1);
        return true;
    }
    return TagOutlineFrame::event(event);
}

QTreeWidgetItem* PanJsView::itemAt(int line, int column) const
{
    QTreeWidgetItem* found = nullptr;
    int foundLine = 0;
    int foundColumn = 0;
    for (QTreeWidgetItem* item = tree()->topLevelItemCount() ? tree()->topLevelItem(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item)) {
        const TagObject* tag = tagObjectOf(item);
        if (!tag || tag->line <= 0 || tag->line > line || (tag->line == line && tag->column > column))
            continue;
        if (tag->line > foundLine || (tag->line == foundLine && tag->column > foundColumn)) {
            found = item;
            foundLine = tag->line;
            foundColumn = tag->column;
        }
    }
    return found;
}
