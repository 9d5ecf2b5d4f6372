/*
 * Builds and queries the statement tree of a Java method body, in which statements hold their
 * children and scopes hold the local variables and classes declared in them. createStatement picks
 * the node type, addChild hangs it under its parent, and setMethodBody ties the top block to its
 * method. An attached statement copies its parent's rootBlock, so its owner method is found
 * without climbing the tree. Queries go by position, through getChildAt, or by name, through the
 * scope tables.
 */
#include "analysis/JavaStatement.h"

#include "codemodel/MethodInfo.h"

#include "foundation/ExactFirstCast.h"

#include <QString>

namespace {

// Start column outside, end column inside; an unset range holds nothing.
bool rangeHolds(const PositionRecord& r, int line, int column)
{
    // With a range from 3:4 to 5:2, position 3:4 is out, 3:5 and 5:2 are in, and 5:3 is out again.
    bool afterStart = line > r.startLine || (line == r.startLine && column > r.startColumn);
    bool beforeEnd = line < r.endLine || (line == r.endLine && column <= r.endColumn);
    return afterStart && beforeEnd;
}

CodeUnitRef statementAt(const JavaStatementRef& statement, int line, int column)
{
    if (statement && rangeHolds(statement->range, line, column))
        return CodeUnitRef(statement);
    return nullptr;
}

QString hexAddress(const void* p)
{
    return QString::number(quintptr(p), 16);
}

} // namespace

bool hasTokenRange(const antlr::RefAST& node)
{
    TNode* t = asTNode(node);
    return t && t->hasTokenRange();
}

JavaStatement::~JavaStatement()
{
    // The node may by now be linked to another statement, so the link is cleared only while it
    // still points here; left in place, it would outlive this object.
    if (astNode && astNode->getCodeUnit() == this)
        astNode->setCodeUnit(nullptr);
}

MethodInfo* JavaStatement::getOwnerMethod() const
{
    // Asked for every lookup from a statement; the owner is nearly always a method itself.
    return rootBlock ? exactFirstCast<MethodInfo>(rootBlock->parent) : nullptr;
}

PackageInfo* JavaStatement::getPackage() const
{
    MethodInfo* m = getOwnerMethod();
    return m ? m->getPackage() : nullptr;
}

ClassInfo* JavaStatement::getEnclosingClass() const
{
    MethodInfo* m = getOwnerMethod();
    return m ? m->getEnclosingClass() : nullptr;
}

bool JavaStatement::isStaticContext() const
{
    MethodInfo* m = getOwnerMethod();
    return m && m->isStaticContext();
}

bool JavaStatement::isStatic() const
{
    MethodInfo* m = getOwnerMethod();
    return m && m->isStatic();
}

String JavaStatement::getName() const
{
    QString text = QStringLiteral("statement");
    if (MethodInfo* m = getOwnerMethod())
        text += QStringLiteral(" in ") + m->getName().toCString();
    return String(text);
}

CodeUnitRef JavaStatement::findInLocalClasses(int line, int column) const
{
    if (!scope)
        return nullptr;
    for (const LSymbolRef& cls : scope->localClassOrder) {
        const PositionRecord* r = cls ? cls->getPositionRecord() : nullptr;
        if (r && rangeHolds(*r, line, column))
            return CodeUnitRef(cls);
    }
    return nullptr;
}

CodeUnitRef JavaStatement::findInChildren(const RefVector<JavaStatement>& list, int line, int column) const
{
    for (const JavaStatementRef& child : list)
        if (CodeUnitRef hit = statementAt(child, line, column))
            return hit;
    return nullptr;
}

CodeUnitRef JavaStatement::getChildAt(int line, int column)
{
    return findInLocalClasses(line, column);
}

void JavaStatement::collectSymbols(SymbolsTable& target, VisitedSet&, VisitedMap&, int line, int column, int kinds, int,
                                   bool, int mode)
{
    if (!scope)
        return;
    auto addBefore = [&](const RefVector<LSymbol>& order) {
        // Declaration order is source order: the ones before the position, nearest first.
        int end = 0;
        // The scan can stop at the first symbol at or after the asked place. With declarations at
        // 4:5, 6:5 and 9:1 and a query at 6:5, end stops at 1 and only the one at 4:5 is added.
        while (end < order.size()) {
            LSymbolRef s = order.get(end);
            int l = s->getLine(), c = s->getColumn();
            if (l > line || (l == line && c >= column))
                break;
            ++end;
        }
        for (int i = end - 1; i >= 0; --i)
            target.add(order.get(i), mode);
    };
    if (kinds & KindField)
        addBefore(scope->localVariableOrder);
    // Any bit above the lowest two asks for classes: kinds 3 skips them, 4 or 5 reads them.
    if (kinds & ~3)
        addBefore(scope->localClassOrder);
}

LSymbolRef JavaStatement::lookupIdentifierInTheSameScope(const String& name, int kinds, int, bool)
{
    if (!scope)
        return nullptr;
    LSymbolRef found;
    if (kinds & ~3)
        found = scope->localClasses.get(name);
    // A class found under the name wins; variables are tried only without one.
    if (!found && (kinds & KindField))
        found = scope->localVariables.get(name);
    return found;
}

// Only c itself gets the rootBlock; statements already below c keep the value they copied earlier.
// For all of them to find their owner, a tree is attached from the top down, body block first.
void JavaStatement::attach(JavaStatement* c)
{
    c->parent = this;
    c->rootBlock = rootBlock;
    if (c->scope)
        c->scope->localVariables.setParent(&getGlobalMemberIndex());
}

void JavaStatement::addChild(const JavaStatementRef&)
{
    // Leaves take no children.
}

void JavaStatement::setAstNode(int statementKind, const antlr::RefAST& node)
{
    // A scope made earlier is kept with its declarations. Clearing rootBlock below leaves the
    // statement without an owner method until attach or setMethodBody runs.
    if ((hasScope() || isCompound()) && !scope)
        scope = std::make_unique<StatementScope>();
    kind = statementKind;
    rootBlock = nullptr;
    astNode = makeNodeHandle(node);
}

void JavaStatement::linkNode()
{
    if (astNode)
        astNode->setCodeUnit(this);
}

JavaStatementRef JavaStatement::createStatement(int statementKind, const antlr::RefAST& node, int depth)
{
    JavaStatementRef s;
    switch (statementKind) {
    case 2: case 6: case 7: case 13:
        s = JavaStatementRef(new Degree1JavaStatement());
        break;
    case 3:
        s = JavaStatementRef(new Degree2JavaStatement());
        break;
    case 4: case 5: case 15:
        s = JavaStatementRef(new Degree1ExJavaStatement());
        break;
    case 11: case 14:
        // Returns early because create has already called setAstNode, with BlockKind, so kinds 11
        // and 14 end up recorded alike.
        return JavaStatementRef(JavaStatementBlock::create(node, depth));
    case 1: case 8: case 9: case 10: case 12: case 17: case 18: case 19:
        s = JavaStatementRef(new JavaStatement());
        break;
    default:
        // An unlisted kind such as 0 or 16 gives null, which the addChild methods here ignore.
        return nullptr;
    }
    s->setAstNode(statementKind, node);
    return s;
}

void JavaStatement::declareLocalVariable(LSymbolRef& variable, TemplateUse use)
{
    if (!scope || !variable)
        return;
    // The caller's reference is overwritten with what declareSymbol answers, so the caller and
    // localVariableOrder hold the same object.
    variable = declareSymbol(variable, scope->localVariables, use);
    scope->localVariableOrder.add(variable);
}

void JavaStatement::declareLocalClass(antlr_improved::RefCount<ClassInfo>& cls)
{
    if (!scope || !cls)
        return;
    // Classes with systemFlag stay out of the localClasses name table, so a lookup by name misses
    // them, but localClassOrder below still makes them findable by position. They skip
    // declareSymbol, so generation is set here.
    if (cls->systemFlag) {
        cls->setScopeParent(this);
        scope->anonymousLocalClasses.add(cls);
        cls->generation = GenerationDeclared;
    } else {
        cls = antlr_improved::RefCount<ClassInfo>(declareSymbol(LSymbolRef(cls), scope->localClasses));
        cls->setScopeParent(this);
    }
    scope->localClassOrder.add(LSymbolRef(cls));
}

// ---------------------------------------------------------------------------------------------

JavaStatementBlockRef JavaStatementBlock::create(const antlr::RefAST& node, int depth)
{
    JavaStatementBlockRef block(new JavaStatementBlock(depth));
    block->setAstNode(BlockKind, node);
    return block;
}

String JavaStatementBlock::getName() const
{
    QString text = QStringLiteral("{}-block <") + hexAddress(this) + QLatin1Char('>');
    if (MethodInfo* m = getOwnerMethod())
        text += QStringLiteral(" in ") + m->getName().toCString();
    text += QStringLiteral(" with depth=") + QString::number(depth);
    return String(text);
}

String JavaStatementBlock::toString() const
{
    // Each block indents by its own depth, two spaces a level: depth 2 gives four spaces, a
    // negative depth none.
    QString indent(qMax(depth, 0) * 2, QLatin1Char(' '));
    QString text = indent + QStringLiteral("{ // ") + hexAddress(this) + QLatin1Char('\n');
    if (scope) {
        for (const auto& entry : scope->localClasses)
            text += indent + entry.second->toString().toCString() + QLatin1Char('\n');
        for (const auto& entry : scope->localVariables)
            text += indent + entry.second->toString().toCString() + QLatin1Char('\n');
    }
    for (const JavaStatementRef& child : statements)
        if (child)
            text += child->toString().toCString();
    text += indent + QStringLiteral("} // ") + hexAddress(this) + QLatin1Char('\n');
    return String(text);
}

CodeUnitRef JavaStatementBlock::getChildAt(int line, int column)
{
    // Child statements are tried before local classes, so where both cover the position the
    // statement is answered. The answer is one level down; going deeper takes another getChildAt
    // on it.
    if (CodeUnitRef hit = findInChildren(statements, line, column))
        return hit;
    return findInLocalClasses(line, column);
}

void JavaStatementBlock::addChild(const JavaStatementRef& c)
{
    if (!c)
        return;
    statements.add(c);
    attach(c.get());
}

void JavaStatementBlock::detach(const JavaStatementBlockRef& block)
{
    if (!block)
        return;
    // Statements below that copied this block as their rootBlock keep it, so clearing this one
    // parent cuts them all from the method.
    block->rootBlock = block.get();
    block->parent = nullptr;
    if (block->scope)
        block->scope->localVariables.setParent(&getGlobalMemberIndex());
    // Readers hold counted references to the blocks they walk, so the old tree stays
    // valid for them without a record in the delta (which keeps symbols only).
}

void JavaStatementBlock::setMethodBody(MethodInfo& method, const JavaStatementBlockRef& block)
{
    // This reference keeps the old body alive while setBody replaces it. A null block still
    // detaches the old body.
    JavaStatementBlockRef previous(method.getBody());
    if (previous && previous.get() != block.get())
        detach(previous);
    method.setBody(CodeUnitRef(block));
    if (!block)
        return;
    // The top block is its own root and the method is its parent, so a statement several levels
    // down that copied this root reaches the method through rootBlock->parent.
    block->rootBlock = block.get();
    block->parent = &method;
    if (block->scope)
        block->scope->localVariables.setParent(&getGlobalMemberIndex());
}

// ---------------------------------------------------------------------------------------------

CodeUnitRef Degree1JavaStatement::getChildAt(int line, int column)
{
    if (CodeUnitRef hit = statementAt(child, line, column))
        return hit;
    return findInLocalClasses(line, column);
}

void Degree1JavaStatement::addChild(const JavaStatementRef& c)
{
    if (!c)
        return;
    // There is one slot, so a later child takes the place of the earlier one.
    child = c;
    attach(c.get());
}

RefVector<JavaStatement> Degree1JavaStatement::getChildren() const
{
    auto list = RefVector<JavaStatement>::allocate();
    if (child)
        list.add(child);
    return list;
}

CodeUnitRef Degree2JavaStatement::getChildAt(int line, int column)
{
    if (CodeUnitRef hit = statementAt(first, line, column))
        return hit;
    if (CodeUnitRef hit = statementAt(second, line, column))
        return hit;
    return findInLocalClasses(line, column);
}

void Degree2JavaStatement::addChild(const JavaStatementRef& c)
{
    if (!c)
        return;
    // Slots fill in order and a null takes none. Adding A, B and C leaves A in first and C in
    // second.
    if (!first)
        first = c;
    else
        second = c;
    attach(c.get());
}

RefVector<JavaStatement> Degree2JavaStatement::getChildren() const
{
    auto list = RefVector<JavaStatement>::allocate();
    if (first) {
        list.add(first);
        if (second)
            list.add(second);
    }
    return list;
}
