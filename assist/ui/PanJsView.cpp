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
        std::vector<JsClass*> path;
        build(unit->globalScope().resolveLazily(), nullptr, nullptr, path);
    }
    tree()->setUpdatesEnabled(false);
    expandAll();
    tree()->setUpdatesEnabled(true);
    if (QTreeWidgetItem* first = tree()->topLevelItem(0))
        tree()->scrollToItem(first);
}

void PanJsView::build(JsClass* type, QTreeWidgetItem* parent, JsMethodType* function, std::vector<JsClass*>& path)
{
    if (!type || type->isBuiltin() || std::find(path.begin(), path.end(), type) != path.end())
        return;
    path.push_back(type);
    const QStringList parameters = function ? textOf(function->parameterText()).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    const JsCollection* fields = type->getFieldCollection();
    for (int i = 0; i < fields->size(); ++i) {
        auto* field = dynamic_cast<JsField*>(fields->get(i));
        if (!field || field->isBuiltin())
            continue;
        const QString name = textOf(field->getName());
        if (name.isEmpty() || isGlobalAlias(name) || parameters.contains(name))
            continue;
        QTreeWidgetItem* item = addItem(parent, { name, field->declLine(), field->declColumn() });
        build(field->type().resolveLazily(), item, nullptr, path);
    }
    const JsCollection* methods = type->getMethodCollection();
    for (int i = 0; i < methods->size(); ++i) {
        auto* method = dynamic_cast<JsField*>(methods->get(i));
        if (!method || method->isBuiltin())
            continue;
        const QString name = textOf(method->getName());
        auto* methodType = dynamic_cast<JsMethodType*>(method->type().resolveLazily());
        if (name.isEmpty() || !methodType || methodType->isBuiltin())
            continue;
        const QString label = name + QLatin1Char('(') + textOf(methodType->parameterText()) + QLatin1Char(')');
        QTreeWidgetItem* item = addItem(parent, { label, method->declLine(), method->declColumn() });
        build(methodType->getBodyScope(), item, methodType, path);
    }
    path.pop_back();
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
