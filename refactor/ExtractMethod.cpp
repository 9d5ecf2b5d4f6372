/*
 * Turns the selected statements or expression of a Java body into a new method and replaces them
 * with a call of it. The constructor runs analyse(), which maps the selection to the statement
 * tree and settles parameters, result type, exceptions and type parameters; the later steps read
 * these findings from the members. run() shows a refusal or opens the dialog, and
 * createOperation() checks the name and starts the computation of the two text changes. That has
 * to happen before cleanup() drops the tree pointers.
 */
#include "refactor/ExtractMethod.h"

#include "refactor/CheckedExceptions.h"
#include "refactor/EditText.h"
#include "refactor/InsertChange.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/ReplaceChange.h"
#include "refactor/SelectionFlow.h"

#include "analysis/JavaStatement.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/ScopeLookup.h"
#include "foundation/NameChecks.h"
#include "foundation/TextConversions.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

using antlr::RefAST;

namespace {

AstPosition lastCharOf(const RefAST& node)
{
    AstPosition end = nodeEnd(node);
    end.column -= 1;
    return end;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isAssignment(int type)
{
    return type == JavaTokenTypes::ASSIGN || (type >= JavaTokenTypes::PLUS_ASSIGN && type <= JavaTokenTypes::BOR_ASSIGN);
}

bool isStep(int type)
{
    return type == JavaTokenTypes::INC || type == JavaTokenTypes::DEC || type == JavaTokenTypes::POST_INC || type == JavaTokenTypes::POST_DEC;
}

// Whether the node writes to its operand (the first child of an assignment, a ++ or --).
bool isWritten(const RefAST& node)
{
    TNode* t = asTNode(node);
    TNode* parent = t ? t->getParent() : nullptr;
    if (!parent)
        return false;
    // In a = b, a += b and a++ only the node a qualifies. In x.f = 1 the whole x.f is the first
    // child, so neither x nor f qualifies by itself.
    return (isAssignment(parent->getType()) || isStep(parent->getType())) && parent->getFirstChild() == node;
}

// The nodes of a tree that may stand for a value of their own: below an EXPR, no type, no
// argument list, no called name, no member name after a dot, no assigned variable.
bool isValueNode(const RefAST& node)
{
    const int type = node->getType();
    if (type == JavaTokenTypes::EXPR || type == JavaTokenTypes::ELIST || type == JavaTokenTypes::TYPE || type == JavaTokenTypes::TYPE_ARGUMENTS)
        return false;
    TNode* t = asTNode(node);
    TNode* parent = t ? t->getParent() : nullptr;
    if (!parent)
        return false;
    // In foo(x) the name foo is no value, while the call and x are. Likewise the a of a.b can
    // stand alone, but b cannot.
    if (parent->getType() == JavaTokenTypes::METHOD_CALL && parent->getFirstChild() == node)
        return false;
    if (parent->getType() == JavaTokenTypes::DOT && parent->getFirstChild() != node)
        return false;
    if (isWritten(node) || parent->getType() == JavaTokenTypes::TYPECAST && parent->getFirstChild() == node)
        return false;
    // Somewhere below an EXPR.
    for (TNode* p = parent; p; p = p->getParent()) {
        if (p->getType() == JavaTokenTypes::EXPR)
            return true;
        if (p->getType() == JavaTokenTypes::SLIST || p->getType() == JavaTokenTypes::METHOD_DEF)
            return false;
    }
    return false;
}

QString qtext(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// The statements that the statement tree leaves out (it keeps what scopes and lookups need):
// each lies in the statement list of the tree's statement that holds it.
bool isTreelessStatement(int type)
{
    return type == JavaTokenTypes::LITERAL_throw || type == JavaTokenTypes::LITERAL_assert;
}

// The innermost throw or assert statement of the statement's tree that holds the place (one
// of the statement's own list: a deeper one would have a deeper statement around it); null
// when none.
RefAST treelessStatementAt(JavaStatement& statement, const AstPosition& at)
{
    RefAST found;
    walkSubtree(statement.getAstNode(), [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (t && t->hasTokenRange() && isTreelessStatement(n->getType()) && nodeStart(n) <= at && at < nodeEnd(n))
            found = n;
    });
    return found;
}

} // namespace

// The whole analysis happens at construction, so refusal() and canExtract() can be asked at once.
// Without a given text or file those of the active editor are taken; if one is still missing,
// analyse() returns early and nothing can be extracted.
ExtractMethod::ExtractMethod(const RefactorRoles& given, EditText* givenText, SourceFileInfo* file) : RefactorStrategy(given)
{
    text = givenText ? givenText : roles.activeEditor().activeText();
    sourceFile = file ? file : roles.activeEditor().activeSourceFile();
    analyse();
}

void ExtractMethod::analyse()
{
    if (!text || !sourceFile)
        return;
    selectionStart = text->selectionStart();
    selectionEnd = text->selectionEnd();
    // Blanks at both ends are left out, so that a selection of full lines starts and ends at code.
    // The loops stop where the two ends meet: a selection of blanks alone becomes empty and is
    // refused.
    while (selectionStart < selectionEnd && isBlank(text->charAt(selectionStart)))
        ++selectionStart;
    while (selectionStart < selectionEnd && isBlank(text->charAt(selectionEnd - 1)))
        --selectionEnd;
    // Tree positions count from 1, editor positions from 0, and range.end is exclusive: the
    // offsets 4 to 10 on a first line of plain ASCII without tabs become the columns 5 to 11.
    range.start = {text->lineFromPosition(selectionStart) + 1, text->column(selectionStart) + 1};
    range.end = {text->lineFromPosition(selectionEnd) + 1, text->column(selectionEnd) + 1};
    if (selectionStart == selectionEnd)
        return;
    // The statement lists that hold the first and the last selected character: a statement
    // other than a block stands for the list it is in.
    const auto listOwner = [this](int line, int column) -> CodeUnit* {
        CodeUnit* unit = sourceFile->findCodeUnitAt(line, column);
        auto* statement = dynamic_cast<JavaStatement*>(unit);
        // A throw or assert of the statement's own list (a catch's, a branch's), the selection
        // starting inside the statement.
        if (statement && nodeStart(statement->getAstNode()) < range.start && treelessStatementAt(*statement, {line, column}))
            return unit;
        // Two neighbouring statements a(); b(); thus both stand for the block around them, and
        // comparing startUnit with endUnit later finds them equal. A block stands for itself.
        if (statement && statement->kind != JavaStatement::BlockKind)
            if (auto* parent = dynamic_cast<JavaStatement*>(statement->parent))
                return parent;
        return unit;
    };
    const int lastColumn = range.end.column - 1;
    startUnit = listOwner(range.start.line, range.start.column);
    endUnit = listOwner(range.end.line, lastColumn > 0 ? lastColumn : range.end.column);
    enclosingClass = startUnit ? startUnit->getEnclosingClass() : nullptr;
    auto* startStatement = dynamic_cast<JavaStatement*>(startUnit);
    if (startStatement && dynamic_cast<JavaStatement*>(endUnit))
        containerStatement = startStatement;
    if (!containerStatement || !enclosingClass)
        return;
    MethodInfo* owner = containerStatement->getOwnerMethod();
    staticContext = owner ? owner->getModifiers().test(JavaModifiers::Static) || owner->isStaticInitializer() : containerStatement->isStaticContext();
    voidOwner = !owner || owner->isConstructor() || owner->isStaticInitializer() || owner->resultType.kind == JavaType::Void;

    // The order matters: visitTreelessStatements() adds to the statement count and compares its
    // last hit with the lastTopStatement found here.
    visitStatements(containerStatement, false);
    const RefAST holder = visitTreelessStatements();
    // A selection of whole statements whose last character lies in a part of the last one (the
    // closing brace of a catch or finally block) is well nested.
    if (startUnit != endUnit && !partial && statementCount > 0 && lastTopStatement) {
        // Climbs from the unit of the last character. Reaching lastTopStatement means that the
        // selection ends within a statement it holds whole, so both ends are taken to lie in one
        // list.
        CodeUnit* unit = endUnit;
        while (unit && unit != lastTopStatement && unit != containerStatement)
            unit = unit->parent;
        if (unit == lastTopStatement)
            endUnit = startUnit;
    }
    // Two cases may be an expression: no whole statement was counted, or the selection begins with
    // an expression statement but stops short of its end, as a.b() does in a.b().c();.
    if ((statementCount == 0 || (statementCount == 1 && partial && lastStatement->kind == JavaStatement::ExpressionKind)) && lastStatement
        && lastStatement->kind != JavaStatement::BlockKind) {
        expressionNode = findSelectedExpression(lastStatement->getAstNode());
        expression = expressionNode != nullptr;
    } else if (statementCount == 0 && holder) {
        expressionNode = findSelectedExpression(holder);
        expression = expressionNode != nullptr;
    }
    // The steps below need a well-formed selection. After a return here newMethod stays null, so
    // buildSignatureText() gives an empty text, the name checks find nothing and computeChanges()
    // adds no change.
    if (!canExtract())
        return;

    // Returns: the selection's call is returned, so no path through the selection may go on
    // after it (every path ends in a return or a throw).
    const RefAST closing = closingTreeless ? closingTreeless : lastTopStatement ? lastTopStatement->getAstNode() : RefAST();
    // if (x) return 1; goes on when x is false, so it is refused as the last statement, while an
    // if whose two branches both return is accepted.
    if (containsReturn && !expression && SelectionFlow::completion(closing) != SelectionFlow::Completion::Never)
        returnRefusal = QStringLiteral("The selection can only be extracted when its return statement is its last statement.");
    localsRefusal = checkLocalsUsedAfter();
    // Braces, brackets and parentheses that the selection opens or closes for code outside it.
    if (!SelectionFlow::isBalanced(text->textRange(selectionStart, selectionEnd)) || holdsCaseLabel())
        flowRefusal = QStringLiteral("Selected code are not properly nested in structure");
    else if (const QString jump = SelectionFlow(outermostBody(), range).leavingJump(); !jump.isEmpty() && !expression)
        flowRefusal = QStringLiteral("The selection holds a %1 statement whose target lies outside it.").arg(jump);

    // Holds the parameters and the result type. collectLocalsBefore() receives it to enter the
    // locals from before the selection, which settleOuterLocals() then sorts. From here on the
    // first refusal found is kept: later checks set flowRefusal only while it is empty.
    newMethod = MethodInfoRef(new MethodInfo(String(methodName), JavaModifiers()));
    sourceFile->collectLocalsBefore(range.start.line, range.start.column, range.end.line, range.end.column, *newMethod);
    if (flowRefusal.isEmpty())
        flowRefusal = settleOuterLocals();
    // Statements that never complete normally (they end in a throw, or loop for ever): the code
    // after them is unreachable, and must stay so for the compiler (a method that returns a
    // value needs no return after them, a local they leave unassigned stays definitely
    // assigned). The new method returns an exception that its call throws; it never does.
    if (!containsReturn && !expression) {
        // An unknown answer is refused, not guessed: taking an endless loop for one that finishes,
        // or the reverse, would change which code after the call can be reached.
        const SelectionFlow::Completion completion = SelectionFlow::completion(closing);
        neverCompletes = completion == SelectionFlow::Completion::Never;
        if (completion == SelectionFlow::Completion::Unknown && flowRefusal.isEmpty())
            flowRefusal = QStringLiteral("Whether the selection can complete normally is unknown: a loop condition in it may be a constant.");
    }
    // The order gives precedence: a return in the selection calls for the owner's type, then comes
    // the type of a selected expression, then the exception type of code that never completes, and
    // void is left for the rest.
    if (containsReturn && owner)
        newMethod->setResultType(owner->resultType);
    else if (expression)
        newMethod->setResultType(computeExpressionType(expressionNode));
    else if (neverCompletes)
        newMethod->setResultType(thrownResultType(owner));
    else
        newMethod->setResultType(JavaType(JavaType::Void));
    // A call of a void method is a statement of its own; any other expression without a type
    // cannot be returned.
    if (expression && newMethod->resultType.kind == JavaType::Void) {
        voidCall = expressionNode->getType() == JavaTokenTypes::METHOD_CALL;
        if (!voidCall && flowRefusal.isEmpty())
            flowRefusal = QStringLiteral("The type of the selected expression is unknown.");
    }
    const CheckedExceptions exceptions(outermostBody(), range, owner);
    thrownTypes = exceptions.names();
    if (flowRefusal.isEmpty())
        flowRefusal = exceptions.refusal();
    // Comes last because it looks through the result type, the parameters and declaredInside,
    // which the steps above settle.
    typeParameters = typeParametersUsed(owner);
}

// Splits the collected locals into parameters and locals to declare inside the new method. A local
// without a value cannot be passed as an argument, since Java rejects reading it: in int n; n = 1;
// use(n); with the last two statements selected, the new body starts with int n; instead. The
// result is a refusal, empty when each local could be settled.
QString ExtractMethod::settleOuterLocals()
{
    // Where each local that the selection uses is declared.
    std::map<QString, AstPosition> declared;
    walkSubtree(outermostBody(), [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (!t || n->getType() != JavaTokenTypes::IDENT || !containsPosition({t->getLine(), t->getColumn()}))
            return;
        const QString name = QString::fromStdString(n->getText());
        if (declared.count(name))
            return;
        auto* variable = dynamic_cast<FieldInfo*>(findReferencedSymbol(n).get());
        if (variable && !dynamic_cast<ClassInfo*>(variable->parent) && variable->getLine() > 0)
            declared[name] = {variable->getLine(), variable->getColumn()};
    });
    const SelectionFlow flow(outermostBody(), range);
    MethodInfoRef kept(new MethodInfo(String(methodName), JavaModifiers()));
    for (int i = 0; i < newMethod->getParameterCount(); ++i) {
        const QString name = qtext(newMethod->getParameterName(i));
        const auto at = declared.find(name);
        const SelectionFlow::Assignment assigned =
            at == declared.end() ? SelectionFlow::Assignment::Definitely : flow.assignedBefore(name, at->second);
        // A value it may or may not have had before is never seen when the selection assigns
        // it first.
        const bool inside = assigned == SelectionFlow::Assignment::Never
                            || (assigned == SelectionFlow::Assignment::Unknown && flow.assignsBeforeReading(name));
        // Neither way is open here: passing the variable might not compile, and declaring it
        // inside could lose a value that the selection reads.
        if (assigned == SelectionFlow::Assignment::Unknown && !inside)
            return QStringLiteral("The variable %1 is not definitely assigned before the selection.").arg(name);
        if (inside)
            declaredInside << qtext(newMethod->getParameterType(i).toString()) + QLatin1Char(' ') + name + QLatin1Char(';');
        else
            kept->newParameter(JavaModifiers(), newMethod->getParameterName(i), newMethod->getParameterType(i));
    }
    newMethod = kept;
    return QString();
}

// Decides whether the new method needs the owner's own type parameters and returns their list as
// written, or an empty text. Besides the selected identifiers it searches the types of the result,
// the parameters and the inner locals, because a type may bring a type parameter into the header
// that the selection never writes.
QString ExtractMethod::typeParametersUsed(MethodInfo* owner) const
{
    auto* handle = owner ? dynamic_cast<TreeNodeHandle*>(owner->getDeclarationNode().get()) : nullptr;
    const RefAST declaration = handle ? handle->getNode() : RefAST();
    RefAST list;
    for (RefAST c = declaration ? declaration->getFirstChild() : RefAST(); c && !list; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::TYPE_PARAMETERS)
            list = c;
    if (!list || !text)
        return QString();
    // The names the new method's header or body writes.
    std::set<std::string> used;
    walkSubtree(outermostBody(), [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (t && n->getType() == JavaTokenTypes::IDENT && containsPosition({t->getLine(), t->getColumn()}))
            used.insert(n->getText());
    });
    QString types = qtext(newMethod->resultType.toString()) + QLatin1Char(' ') + declaredInside.join(QLatin1Char(' '));
    for (int i = 0; i < newMethod->getParameterCount(); ++i)
        types += QLatin1Char(' ') + qtext(newMethod->getParameterType(i).toString());
    static const QRegularExpression word(QStringLiteral("[A-Za-z_$][\\w$]*"));
    for (auto it = word.globalMatch(types); it.hasNext();)
        used.insert(it.next().captured().toStdString());
    bool any = false;
    RefAST first;
    for (RefAST p = list->getFirstChild(); p; p = p->getNextSibling()) {
        if (p->getType() != JavaTokenTypes::TYPE_PARAMETER)
            continue; // the commas and the closing '>'
        first = first ? first : p;
        const RefAST name = p->getFirstChild();
        any = any || (name && used.count(name->getText()));
    }
    if (!any || !first)
        return QString();
    // All of them as written, from the '<' before the first to its '>': the bounds of one may
    // name another.
    const AstPosition from = subtreeStart(first);
    int open = text->findColumn(from.line - 1, from.column - 1);
    while (open > 0 && text->charAt(open) != '<')
        --open;
    int depth = 0;
    for (int i = open; i < text->length(); ++i) {
        // For <T extends Comparable<T>> the depth runs 1, 2, 1, 0, so the copy ends with the outer
        // bracket and not with the inner one.
        depth += text->charAt(i) == '<' ? 1 : text->charAt(i) == '>' ? -1 : 0;
        if (depth == 0)
            return QString::fromUtf8(text->textRange(open, i + 1)).simplified();
    }
    return QString();
}

RefAST ExtractMethod::visitTreelessStatements()
{
    // The throw and assert statements of the container's own list: whole ones are selected
    // statements, one cut by the selection makes it partial, one around the whole selection may
    // hold a selected expression (returned).
    RefAST holder;
    RefAST last;
    walkSubtree(containerStatement->getAstNode(), [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (!t || !t->hasTokenRange() || !isTreelessStatement(n->getType()))
            return;
        const AstRange extent = getNodeRange(n);
        if (!(range.start < extent.end) || !(extent.start < range.end))
            return;
        if (sourceFile->findCodeUnitAt(extent.start.line, extent.start.column) != containerStatement)
            return; // in a statement of the list: that one is selected whole or not
        // With make(x) selected in throw make(x); the throw is the holder, and analyse() searches
        // it for the expression. A statement with exactly the selection's extent is no holder but
        // a selected statement, counted below.
        if (extent.start <= range.start && range.end <= extent.end && !(extent.start == range.start && extent.end == range.end)) {
            holder = n;
            return;
        }
        if (range.start <= extent.start && extent.end <= range.end) {
            ++statementCount;
            last = n;
        } else {
            partial = true;
        }
    });
    // The last of the selected statements when no statement of the tree follows it.
    if (last && (!lastTopStatement || !(nodeStart(last) < nodeEnd(lastTopStatement->getAstNode()))))
        closingTreeless = last;
    return holder;
}

// Catches a selection such as a(); break; case 2: b(); whose container is the switch itself: its
// brackets are balanced, yet the label would be torn from its switch.
bool ExtractMethod::holdsCaseLabel() const
{
    // The statements of a switch block are selected from one group of cases.
    const RefAST node = containerStatement->getAstNode();
    if (!node || node->getType() != JavaTokenTypes::LITERAL_switch)
        return false;
    for (RefAST group = node->getFirstChild(); group; group = group->getNextSibling())
        for (RefAST label = group->getType() == JavaTokenTypes::CASE_GROUP ? group->getFirstChild() : RefAST(); label; label = label->getNextSibling()) {
            TNode* t = asTNode(label);
            if (label->getType() != JavaTokenTypes::SLIST && t && t->getLine() > 0 && containsPosition({t->getLine(), t->getColumn()}))
                return true;
        }
    return false;
}

JavaType ExtractMethod::thrownResultType(MethodInfo* owner) const
{
    // The type of the exception that the closing throw throws when the new method's header can
    // name it; else an unchecked exception type (the method never returns: its call throws
    // only what the method itself throws).
    if (closingTreeless && closingTreeless->getType() == JavaTokenTypes::LITERAL_throw) {
        RefAST value = closingTreeless->getFirstChild();
        const JavaType type = computeExpressionType(value && value->getType() == JavaTokenTypes::EXPR ? value->getFirstChild() : value);
        ClassInfo* cls = type.kind == JavaType::ClassType && type.dimensions == 0 ? resolveClassByName(owner, qtext(type.toString())) : nullptr;
        // A class declared in a statement or a method can be named only there, not in the header
        // of the new method.
        if (cls && !dynamic_cast<JavaStatement*>(cls->parent) && !dynamic_cast<MethodInfo*>(cls->parent))
            return type;
    }
    const QString unchecked = QStringLiteral("RuntimeException");
    ClassInfo* cls = resolveClassByName(owner, unchecked);
    // The simple name serves only if it means java.lang.RuntimeException at this place; another
    // class of that name in scope makes the qualified name necessary.
    const bool ofJavaLang = cls && qtext(cls->qualifiedName.toString()) == QLatin1String("java.lang.RuntimeException");
    return JavaType::fromString(String(ofJavaLang ? unchecked : QStringLiteral("java.lang.") + unchecked));
}

// Walks the statement tree along the selection and gathers statementCount, partial, lastStatement
// and lastTopStatement. With inside false it still looks for the selection's start and goes down
// into a child that begins before it. With inside true the parent is already selected and its
// children are counted as well, so statementCount can exceed the number of statements in the
// selected list.
void ExtractMethod::visitStatements(JavaStatement* statement, bool inside)
{
    const RefVector<JavaStatement> children = statement->getChildren();
    const int count = children.size();
    if (count == 0)
        return;
    int i = 0;
    if (!inside) {
        while (i < count && lastCharOf(children.get(i)->getAstNode()) < range.start)
            ++i;
        if (i == count)
            return;
        JavaStatement* child = children.get(i).get();
        const AstPosition childStart = nodeStart(child->getAstNode());
        if (childStart < range.start) {
            lastStatement = child;
            visitStatements(child, false);
            // Nothing was counted below a child that began earlier, so the selection cuts that
            // child. With x + y selected in a = x + y; the count stays 0, and analyse() looks for
            // an expression.
            if (statementCount == 0)
                partial = true;
            ++i;
        } else if (lastStatement) {
            // Reached below a statement that holds the selection's start. The selection is partial
            // if it begins in that statement's own text, such as a loop header, or if both it and
            // that statement go on behind this child.
            const AstPosition lastSelected{range.end.line, range.end.column - 1};
            if (range.start < childStart
                || (lastCharOf(child->getAstNode()) < lastSelected && lastCharOf(child->getAstNode()) < lastCharOf(lastStatement->getAstNode())))
                partial = true;
        }
    }
    for (; i < count; ++i) {
        JavaStatement* child = children.get(i).get();
        if (!(nodeStart(child->getAstNode()) < range.end))
            break;
        lastStatement = child;
        if (statement == containerStatement)
            lastTopStatement = child;
        if (!visitStatement(child))
            break;
        visitStatements(child, true);
    }
}

// Counts one statement and notes whether it is a constructor call, a return, or cut by the
// selection's end. The result false stops the walk of the list; it is given when this statement is
// cut and the selection was partial already.
bool ExtractMethod::visitStatement(JavaStatement* statement)
{
    const RefAST node = statement->getAstNode();
    if (statementCount == 0 && node) {
        RefAST call = node->getType() == JavaTokenTypes::EXPR ? node->getFirstChild() : node;
        if (call && (call->getType() == JavaTokenTypes::CTOR_CALL || call->getType() == JavaTokenTypes::SUPER_CTOR_CALL))
            containsConstructorCall = true;
    }
    ++statementCount;
    if (statement->kind == JavaStatement::ReturnKind)
        containsReturn = true;
    // With the last character at column 11, an exclusive end of 12 holds the statement whole,
    // while an end of 11 cuts it.
    if (!(lastCharOf(node) < range.end)) {
        if (partial)
            return false;
        partial = true;
    }
    return true;
}

// Judges the structure only. Returns, control flow and locals are judged by the refusals that
// refusal() reports, so true alone does not mean that the extraction may go ahead.
bool ExtractMethod::canExtract() const
{
    return containerStatement && startUnit == endUnit && enclosingClass && (expression || (statementCount > 0 && !partial))
           && !containsConstructorCall;
}

// The structural reasons come first, because returnRefusal, flowRefusal and localsRefusal are
// filled only after canExtract() has held. An empty result lets run() go on to the dialog.
QString ExtractMethod::refusal() const
{
    if (selectionStart == selectionEnd)
        return QStringLiteral("Please select some statements or expression to extract");
    if (!containerStatement || !enclosingClass)
        return QStringLiteral("Please select inside a method's body");
    if (!expression && (statementCount <= 0 || partial))
        return statementCount < 2 ? QStringLiteral("Not a complete statement nor valid expression") : QStringLiteral("Please select the whole statement(s)");
    if (startUnit != endUnit)
        return QStringLiteral("Selected code are not properly nested in structure");
    if (containsConstructorCall)
        return QStringLiteral("Cannot extract this(...); or super(...); from a constructor");
    if (!returnRefusal.isEmpty())
        return returnRefusal;
    if (!flowRefusal.isEmpty())
        return flowRefusal;
    return localsRefusal;
}

// Refuses what the call could not give back: a local declared in the selection and used after it,
// as in int n = 1; followed by use(n);, and an outer local whose new value is read later. Names
// are gathered first, and behind the selection only identifiers with one of these names are
// resolved to a symbol.
QString ExtractMethod::checkLocalsUsedAfter() const
{
    const RefAST body = outermostBody();
    if (!body)
        return QString();
    // What the selection declares by name, and the locals declared before it that it assigns.
    std::set<std::string> declaredNames;
    std::map<std::string, AstPosition> assigned;
    walkSubtree(body, [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (!t || n->getType() != JavaTokenTypes::IDENT || !containsPosition({t->getLine(), t->getColumn()}))
            return;
        if (t->getParent() && t->getParent()->getType() == JavaTokenTypes::VARIABLE_DEF) {
            declaredNames.insert(n->getText());
        } else if (isWritten(n) && !assigned.count(n->getText())) {
            auto* variable = dynamic_cast<FieldInfo*>(findReferencedSymbol(n).get());
            const AstPosition at{variable ? variable->getLine() : 0, variable ? variable->getColumn() : 0};
            if (variable && !dynamic_cast<ClassInfo*>(variable->parent) && at.line > 0 && at < range.start)
                assigned[n->getText()] = at;
        }
    });
    QString found;
    if (!declaredNames.empty())
        walkSubtree(body, [&](const RefAST& n) {
            TNode* t = asTNode(n);
            if (!found.isEmpty() || !t || n->getType() != JavaTokenTypes::IDENT || !(range.end <= AstPosition{t->getLine(), t->getColumn()}))
                return;
            const std::string name = n->getText();
            if (!declaredNames.count(name))
                return;
            auto* variable = dynamic_cast<FieldInfo*>(findReferencedSymbol(n).get());
            if (!variable || dynamic_cast<ClassInfo*>(variable->parent))
                return;
            // The same name may belong to a field or to a local of a later block; only a
            // declaration inside the selection counts.
            if (containsPosition({variable->getLine(), variable->getColumn()}))
                found = QStringLiteral("The variable %1 is declared in the selection and used after it.").arg(QString::fromStdString(name));
        });
    if (!found.isEmpty())
        return found;
    // A value the selection leaves in a local outside it and the code after it (or the next
    // turn of a loop around it) reads.
    const SelectionFlow flow(body, range);
    for (const auto& [name, at] : assigned)
        if (flow.readAfterAssignment(QString::fromStdString(name), at))
            return QStringLiteral("The variable %1 is assigned in the selection and read after it.").arg(QString::fromStdString(name));
    return QString();
}

RefAST ExtractMethod::outermostBody() const
{
    if (!containerStatement)
        return RefAST();
    // The outermost statement: the body of the method or initializer.
    JavaStatement* top = containerStatement;
    while (auto* up = dynamic_cast<JavaStatement*>(top->parent))
        top = up;
    return top->getAstNode();
}

RefAST ExtractMethod::findSelectedExpression(const RefAST& statement) const
{
    if (!statement || range.end.line == 0)
        return RefAST();
    // A declaration statement is its first declarator followed by the others.
    std::vector<RefAST> parts{statement};
    // In int a = 1, b = x + y; the second declarator is a sibling node without a token range of
    // its own. It has to be added for x + y to be found.
    if (statement->getType() == JavaTokenTypes::VARIABLE_DEF)
        for (RefAST next = statement->getNextSibling(); next && next->getType() == JavaTokenTypes::VARIABLE_DEF && !asTNode(next)->hasTokenRange();
             next = next->getNextSibling())
            parts.push_back(next);
    AstPosition end = nodeEnd(statement);
    for (const RefAST& part : parts)
        end = std::max(end, computeExpressionExtent(part).end);
    if (end < range.end)
        return RefAST();
    // The outermost value node whose extent lies inside the selection with only balanced
    // parentheses and white space around it.
    RefAST found;
    for (const RefAST& part : parts)
        walkSubtree(part, [&](const RefAST& n) {
            if (found || !isValueNode(n))
                return;
            const AstRange extent = computeExpressionExtent(n);
            if (extent.start.line == 0 || extent.start < range.start || range.end < extent.end)
                return;
            const int open = countCharsBetween(range.start, extent.start, '(');
            const int close = countCharsBetween(extent.end, range.end, ')');
            // Equal counts are not enough, since -1 on both sides means that other characters were
            // found. One parenthesis left over on each side passes with 1 and 1, while a + b)
            // around the node a + b fails with 0 and 1.
            if (open >= 0 && open == close)
                found = n;
        });
    return found;
}

// Joins the places of the node, the nodes below it and their parentheses into one extent. An
// operator's own place is not enough: in x + y it covers the plus sign alone, and the children
// widen it to x and y. findSelectedExpression() passes over an extent whose start line is 0.
AstRange ExtractMethod::computeExpressionExtent(const RefAST& node) const
{
    AstRange extent;
    bool any = false;
    const auto widen = [&](const AstPosition& s, const AstPosition& e) {
        if (s.line == 0 || e.line == 0)
            return;
        if (!any || s < extent.start)
            extent.start = s;
        if (!any || extent.end < e)
            extent.end = e;
        any = true;
    };
    walkSubtree(node, [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (!t)
            return;
        // Imaginary nodes carry their kind's name as text.
        const int type = n->getType();
        if (t->getLine() > 0 && type != JavaTokenTypes::EXPR && type != JavaTokenTypes::ELIST && type != JavaTokenTypes::TYPE)
            widen({t->getLine(), t->getColumn()}, {t->getLine(), t->getColumn() + int(n->getText().size())});
        if (t->hasTokenRange() && n->getType() != JavaTokenTypes::TYPECAST && !isAssignment(n->getType()))
            widen(nodeStart(n), nodeEnd(n));
        // Parentheses of the node that the selection holds.
        const auto parens = TNode::getParentheses(n);
        TNode* open = asTNode(parens.first);
        TNode* close = asTNode(parens.second);
        if (open && close) {
            const AstPosition from{open->getLine(), open->getColumn()};
            const AstPosition to{close->getLine(), close->getColumn() + 1};
            // Parentheses outside the selection are left out; otherwise the b in (b) would reach
            // beyond a selection of b alone and be rejected.
            if (range.start <= from && to <= range.end)
                widen(from, to);
        }
    });
    return extent;
}

// Counts the character between two places and gives -1 if anything but it and blanks lies there,
// or if the places are in reverse order. For an opening parenthesis, "( (" gives 2 and "(-" gives
// -1.
int ExtractMethod::countCharsBetween(const AstPosition& from, const AstPosition& to, char character) const
{
    if (!text || to < from)
        return -1;
    const int start = text->findColumn(from.line - 1, from.column - 1);
    const int end = text->findColumn(to.line - 1, to.column - 1);
    int count = 0;
    for (char c : text->textRange(start, end)) {
        if (c == character)
            ++count;
        else if (!isBlank(c))
            return -1;
    }
    return count;
}

// newMethod keeps the name it got in analyse(). The signature and the call use methodName, and the
// name checks use the name they are given, so renaming needs no new analysis.
void ExtractMethod::setNameAndAccess(const QString& name, const QString& access)
{
    methodName = name;
    accessModifier = access;
}

QString ExtractMethod::buildSignatureText() const
{
    if (!newMethod)
        return QString();
    QString header;
    if (accessModifier == QLatin1String("private") || accessModifier == QLatin1String("protected") || accessModifier == QLatin1String("public"))
        header = accessModifier + QLatin1Char(' ');
    // Static code can only call a static method.
    if (staticContext)
        header += QStringLiteral("static ");
    // Java wants the type parameters between the modifiers and the result type.
    if (!typeParameters.isEmpty())
        header += typeParameters + QLatin1Char(' ');
    header += qtext(newMethod->resultType.toString()) + QLatin1Char(' ') + methodName + QLatin1Char('(');
    for (int i = 0; i < newMethod->getParameterCount(); ++i) {
        if (i > 0)
            header += QStringLiteral(", ");
        header += qtext(newMethod->getParameterType(i).toString()) + QLatin1Char(' ') + qtext(newMethod->getParameterName(i));
    }
    header += QLatin1Char(')');
    if (!thrownTypes.isEmpty())
        header += QStringLiteral(" throws ") + thrownTypes.join(QStringLiteral(", "));
    return header;
}

// The lookup by name is a quick exit; only after it are the visible methods compared with a probe
// that has the new method's parameters. The name alone is not enough, as Java lets methods with
// different parameter types share one.
bool ExtractMethod::isMethodNameTaken(const QString& name) const
{
    if (!enclosingClass || !newMethod)
        return false;
    const String wanted(name);
    if (!enclosingClass->lookupIdentifierInTheSameScope(wanted, CodeUnit::KindMethod, 0, false))
        return false;
    const MethodInfoRef probe = probeNamed(name);
    SymbolsTable declared;
    isIdentifierDeclared(wanted, &declared, enclosingClass, 12);
    for (auto it = declared.begin(); it != declared.end(); ++it)
        if (auto* other = dynamic_cast<MethodInfo*>(it->second.get()); other && other->matches(*probe))
            return true;
    return false;
}

// Looks for a method that the new one would override or hide, and returns it as a text such as
// Base.run(int) for the message. isMethodNameTaken() does not cover this case: it stops early when
// the class's own scope has no method of that name.
QString ExtractMethod::inheritedMethodOfName(const QString& name) const
{
    if (!enclosingClass || !newMethod)
        return QString();
    const MethodInfoRef probe = probeNamed(name);
    // What the class sees of the name: its own methods and those of its supertypes.
    SymbolsTable declared;
    isIdentifierDeclared(String(name), &declared, enclosingClass, 12);
    for (auto it = declared.begin(); it != declared.end(); ++it) {
        auto* method = dynamic_cast<MethodInfo*>(it->second.get());
        ClassInfo* holder = method ? method->getEnclosingClass() : nullptr;
        // A private method of a supertype is not inherited.
        if (!holder || holder == enclosingClass || method->getModifiers().test(JavaModifiers::Private) || !method->matches(*probe))
            continue;
        QStringList types;
        for (int i = 0; i < method->getParameterCount(); ++i)
            types << qtext(method->getParameterType(i).toString());
        return qtext(holder->getSymbolName()) + QLatin1Char('.') + name + QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QString();
}

MethodInfoRef ExtractMethod::probeNamed(const QString& name) const
{
    MethodInfoRef probe(new MethodInfo(String(name), JavaModifiers()));
    for (int i = 0; i < newMethod->getParameterCount(); ++i)
        probe->newParameter(JavaModifiers(), newMethod->getParameterName(i), newMethod->getParameterType(i));
    return probe;
}

std::unique_ptr<RefactorOperation> ExtractMethod::createOperation(int tabWidth)
{
    auto result = std::make_unique<RefactorOperation>();
    result->tabWidth = tabWidth;
    result->setStrategy(shared_from_this());
    holdCodeModel();
    if (isMethodNameTaken(methodName))
        result->errorMessages.append(QStringLiteral("%1 already declared.").arg(methodName));
    else if (const QString inherited = inheritedMethodOfName(methodName); !inherited.isEmpty())
        result->errorMessages.append(QStringLiteral("%1 is inherited: the new method would override or hide it.").arg(inherited));
    computeRefactoring(*this, nullptr);
    return result;
}

void ExtractMethod::run()
{
    const std::shared_ptr<RefactorStrategy> self = shared_from_this(); // alive until run ends
    if (!checkDocumentInProject())
        return;
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        roles.askUser().message(refused);
        return;
    }
    if (!prepareRun())
        return;
    roles.dialogWindows().runExtractMethodDialog(*this);
}

// Moves a text to another indentation and keeps its lines' indentation relative to each other.
// With width 4, base level 1, one extra level and a first indent of 12, the shift is 2 * 4 - 12 =
// -4, so a line at column 16 goes to 12. A firstIndent of 0 or more stands in for the first line's
// own indentation, which is missing when the text was cut out behind its line's blanks; a negative
// one has it measured.
QByteArray ExtractMethod::reindentText(const QByteArray& source, const IndentStyle& style, int extraLevel, int firstIndent, const QByteArray& lineEnd)
{
    const int tabs = style.tabWidth > 0 ? style.tabWidth : 8;
    const int width = style.indentWidth > 0 ? style.indentWidth : tabs;
    QList<QByteArray> lines;
    int from = 0;
    for (int i = 0; i < source.size(); ++i) {
        if (source.at(i) == '\r' || source.at(i) == '\n') {
            lines.append(source.mid(from, i - from));
            if (source.at(i) == '\r' && i + 1 < source.size() && source.at(i + 1) == '\n')
                ++i;
            from = i + 1;
        }
    }
    lines.append(source.mid(from));
    const auto measure = [tabs](const QByteArray& line, int& length) { return measureIndent(line, tabs, &length); };
    int skip = 0;
    const int first = firstIndent >= 0 ? firstIndent : measure(lines.value(0), skip);
    const int shift = (style.baseLevel + extraLevel) * width - first;
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += lineEnd;
        int length = 0;
        const int indent = (i == 0 && firstIndent >= 0) ? firstIndent : measure(lines[i], length);
        // The given indent replaces the measured one, but blanks that the line does have must
        // still be stripped, so their length is measured.
        if (i == 0 && firstIndent >= 0)
            measure(lines[i], length);
        const QByteArray rest = lines[i].mid(length);
        if (rest.isEmpty())
            continue; // white space only: an empty line
        const int target = qMax(0, indent + shift);
        QByteArray lead;
        // Whole tab stops first, then blanks for the remainder: a target of 10 with tabs of 4
        // gives two tabs and two blanks.
        if (style.tabs)
            lead = QByteArray(target / tabs, '\t') + QByteArray(target % tabs, ' ');
        else
            lead = QByteArray(target, ' ');
        out += lead + rest;
    }
    return out;
}

void ExtractMethod::computeChanges(void*)
{
    if (!operation || !text || !sourceFile || !newMethod)
        return;
    int codePage = 0;
    const QString path = sourcePathOf(sourceFile, codePage);
    const auto bytes = [codePage](const QString& s) { return QByteArray::fromStdString(CStringToStdString(s, codePage)); };
    const QByteArray selected = text->textRange(selectionStart, selectionEnd);
    const QByteArray eol = text->lineEnd();

    QString arguments;
    for (int i = 0; i < newMethod->getParameterCount(); ++i)
        arguments += (i > 0 ? QStringLiteral(", ") : QString()) + qtext(newMethod->getParameterName(i));
    QString call = methodName + QLatin1Char('(') + arguments + QLatin1Char(')');
    // A selection with a return becomes return f(a); or, where the owner returns no value, f(a);
    // return; so that the caller still ends there. Code that never completes becomes throw f(a);
    // and other statements f(a);. An expression gets no semicolon, as the statement around it goes
    // on.
    if (containsReturn && !expression)
        call = voidOwner ? call + QStringLiteral("; return;") : QStringLiteral("return ") + call + QLatin1Char(';');
    else if (neverCompletes)
        call = QStringLiteral("throw ") + call + QLatin1Char(';');
    else if (!expression)
        call += QLatin1Char(';');
    addTextChange(*operation,
                  std::make_unique<ReplaceChange>(range.start.line - 1, range.start.column - 1, range.end.line - 1, range.end.column - 1, bytes(call)),
                  path, codePage);

    QByteArray body = voidCall ? selected + ';' : expression ? QByteArrayLiteral("return ") + selected + ';' : selected;
    MethodInfo* owner = containerStatement->getOwnerMethod();
    // The selection starts behind its line's blanks, so the indentation is read from the document.
    // Each declaration put in front of the body takes over the role of the first line, which
    // counts as indented by this value; the line it pushes down gets the same number of real
    // blanks.
    const int firstIndent = text->lineIndentation(range.start.line - 1);
    // The locals the selection assigns before any read: declared at its start.
    for (auto it = declaredInside.crbegin(); it != declaredInside.crend(); ++it)
        body = bytes(*it) + eol + QByteArray(firstIndent, ' ') + body;
    IndentStyle style;
    style.indentWidth = text->effectiveIndentWidth();
    style.tabWidth = text->tabWidth() > 0 ? text->tabWidth() : style.indentWidth;
    style.tabs = true;
    // Lines the new method up with its owner: an indentation of 4 columns with a width of 4 gives
    // level 1. The division drops a remainder, and without an owner position level 1 is assumed.
    style.baseLevel = owner && owner->getColumn() > 0 ? (text->lineIndentation(owner->getLine() - 1)) / style.indentWidth : 1;
    QByteArray method = eol + eol;
    method += reindentText(bytes(buildSignatureText()), style, 0, -1, eol);
    method += eol + reindentText("{", style, 0, -1, eol) + eol;
    method += reindentText(body, style, 1, firstIndent, eol);
    method += eol + reindentText("}", style, 0, -1, eol);

    // After the closing brace of the class's last method.
    int line = 0;
    int column = 0;
    for (const LSymbolRef& member : enclosingClass->getMethods()) {
        auto* m = dynamic_cast<MethodInfo*>(member.get());
        const PositionRecord* p = m ? m->getPositionRecord() : nullptr;
        if (p && p->endLine > 0 && (p->endLine > line || (p->endLine == line && p->endColumn > column))) {
            line = p->endLine;
            column = p->endColumn;
        }
    }
    if (line == 0)
        return;
    // Copes with a recorded end on the brace or behind it: on the brace the position moves one
    // past it, otherwise it goes back over blanks until a brace or other text stands before it.
    int position = text->findColumn(line - 1, qMax(0, column - 1));
    if (text->charAt(position) == '}')
        ++position;
    else
        while (position > 0 && text->charAt(position - 1) != '}' && isBlank(text->charAt(position - 1)))
            --position;
    addTextChange(*operation, std::make_unique<InsertChange>(text->lineFromPosition(position), text->column(position), method), path, codePage);
    sortFileChanges(*operation);
}

// Lets go of the pointers into the statement tree and the class model. computeChanges() reads
// containerStatement and enclosingClass, so it must not run after this.
void ExtractMethod::cleanup()
{
    startUnit = endUnit = nullptr;
    containerStatement = nullptr;
    closingTreeless = RefAST();
    lastStatement = lastTopStatement = nullptr;
    enclosingClass = nullptr;
    expressionNode = RefAST();
}
