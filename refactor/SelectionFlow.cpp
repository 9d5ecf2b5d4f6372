#include "refactor/SelectionFlow.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/FieldInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

using antlr::RefAST;
using T = JavaTokenTypes;

namespace {

AstPosition ownPosition(const RefAST& node)
{
    TNode* t = asTNode(node);
    return t ? AstPosition{t->getLine(), t->getColumn()} : AstPosition{};
}

bool isLoop(int type)
{
    return type == T::LITERAL_for || type == T::LITERAL_while || type == T::LITERAL_do;
}

// A class body or a member: a jump never leaves it.
bool isJumpBoundary(int type)
{
    return type == T::OBJBLOCK || type == T::METHOD_DEF || type == T::CTOR_DEF || type == T::INSTANCE_INIT || type == T::STATIC_INIT
           || type == T::CLASS_DEF;
}

bool isAssignment(int type)
{
    return type == T::ASSIGN || (type >= T::PLUS_ASSIGN && type <= T::BOR_ASSIGN);
}

bool isStep(int type)
{
    return type == T::INC || type == T::DEC || type == T::POST_INC || type == T::POST_DEC;
}

bool isName(const RefAST& node, const std::string& name)
{
    return node && node->getType() == T::IDENT && node->getText() == name;
}

// A use of a local's name as a value: not a called method's name, not a member after a dot,
// not a type's name, not a declared name.
bool isVariableUse(const RefAST& node, const std::string& name)
{
    if (!isName(node, name))
        return false;
    TNode* parent = asTNode(node) ? asTNode(node)->getParent() : nullptr;
    if (!parent)
        return true;
    const int type = parent->getType();
    if (type == T::METHOD_CALL && parent->getFirstChild() == node)
        return false;
    if (type == T::DOT && parent->getFirstChild() != node)
        return false;
    if (type == T::VARIABLE_DEF || type == T::PARAMETER_DEF || type == T::VARIABLE_PARAMETER_DEF || type == T::TYPE || type == T::TYPE_ARGUMENT
        || type == T::CLASS_DEF || type == T::METHOD_DEF || type == T::CTOR_DEF)
        return false;
    return true;
}

// A use that reads the value: every use but the target of a plain assignment.
bool isRead(const RefAST& node)
{
    TNode* parent = asTNode(node) ? asTNode(node)->getParent() : nullptr;
    return !(parent && parent->getType() == T::ASSIGN && parent->getFirstChild() == node);
}

bool mentions(const RefAST& node, const std::string& name)
{
    bool found = false;
    walkSubtree(node, [&](const RefAST& n) { found = found || isVariableUse(n, name); });
    return found;
}

// Whether evaluating the expression always assigns the local: an assignment to its plain name
// that is not behind a condition (the right of && and ||, the branches of ?:) or inside a
// class body.
bool expressionAssigns(const RefAST& node, const std::string& name)
{
    if (!node)
        return false;
    const int type = node->getType();
    if (type == T::OBJBLOCK)
        return false;
    if (type == T::ASSIGN && isName(node->getFirstChild(), name))
        return true;
    RefAST child = node->getFirstChild();
    if (type == T::LAND || type == T::LOR || type == T::QUESTION)
        return expressionAssigns(child, name);
    for (; child; child = child->getNextSibling())
        if (expressionAssigns(child, name))
            return true;
    return false;
}

// What a break or continue aims at: the labelled statement of its label, else the innermost
// loop (or switch, for a break) around it; null when none lies in its method.
RefAST jumpTarget(const RefAST& jump)
{
    const RefAST label = childOfType(jump, T::LABEL_IDENT);
    for (TNode* p = asTNode(jump)->getParent(); p && !isJumpBoundary(p->getType()); p = p->getParent()) {
        const int kind = p->getType();
        if (label) {
            if (kind == T::LABELED_STAT && p->getFirstChild() && p->getFirstChild()->getText() == label->getText())
                return RefAST(p);
        } else if (isLoop(kind) || (jump->getType() == T::LITERAL_break && kind == T::LITERAL_switch)) {
            return RefAST(p);
        }
    }
    return RefAST();
}

bool containsJump(const RefAST& node)
{
    bool found = false;
    walkSubtree(node, [&](const RefAST& n) { found = found || n->getType() == T::LITERAL_break || n->getType() == T::LITERAL_continue; });
    return found;
}

// Whether the local is definitely assigned after the statement whenever it was not before:
// the rules of the Java language for the statements whose outcome the text shows, false for
// the others (loops that assign only in their body, switches). A statement that cannot
// complete normally assigns everything.
bool statementAssigns(const RefAST& s, const std::string& name)
{
    if (!s)
        return false;
    switch (s->getType()) {
    case T::EXPR:
    case T::VARIABLE_DEF:
        return expressionAssigns(s, name);
    case T::SLIST: {
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling())
            if (statementAssigns(c, name))
                return true;
        return false;
    }
    case T::LITERAL_if: {
        const RefAST condition = s->getFirstChild();
        if (expressionAssigns(condition, name))
            return true;
        const RefAST then = condition ? condition->getNextSibling() : RefAST();
        const RefAST otherwise = then ? then->getNextSibling() : RefAST();
        return then && otherwise && statementAssigns(then, name) && statementAssigns(otherwise, name);
    }
    case T::LITERAL_return:
    case T::LITERAL_throw:
    case T::LITERAL_break:
    case T::LITERAL_continue:
        return true;
    case T::LITERAL_while:
        return expressionAssigns(s->getFirstChild(), name);
    case T::LITERAL_for:
        return expressionAssigns(childOfType(s, T::FOR_INIT), name) || expressionAssigns(childOfType(s, T::FOR_CONDITION), name)
               || expressionAssigns(childOfType(s, T::FOR_EACH_CLAUSE), name);
    case T::LITERAL_do: {
        const RefAST body = s->getFirstChild();
        return (statementAssigns(body, name) && !containsJump(body)) || expressionAssigns(body ? body->getNextSibling() : RefAST(), name);
    }
    case T::LITERAL_try: {
        if (statementAssigns(childOfType(childOfType(s, T::LITERAL_finally), T::SLIST), name))
            return true;
        if (!statementAssigns(s->getFirstChild(), name))
            return false;
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling())
            if (c->getType() == T::LITERAL_catch && !statementAssigns(childOfType(c, T::SLIST), name))
                return false;
        return true;
    }
    case T::LITERAL_synchronized:
        return expressionAssigns(s->getFirstChild(), name) || statementAssigns(childOfType(s, T::SLIST), name);
    case T::LITERAL_switch:
        return expressionAssigns(s->getFirstChild(), name);
    default:
        return false;
    }
}

} // namespace

SelectionFlow::SelectionFlow(const RefAST& given, const AstRange& selection) : body(given), range(selection) {}

bool SelectionFlow::inside(const RefAST& node) const
{
    const AstPosition at = ownPosition(node);
    return at.line > 0 && range.start <= at && at < range.end;
}

QString SelectionFlow::leavingJump() const
{
    QString found;
    walkSubtree(body, [&](const RefAST& n) {
        const int type = n->getType();
        if (!found.isEmpty() || (type != T::LITERAL_break && type != T::LITERAL_continue) || !inside(n))
            return;
        const RefAST label = childOfType(n, T::LABEL_IDENT);
        RefAST target = jumpTarget(n);
        if (target && label)
            target = target->getFirstChild(); // the label: where the selection may start
        if (!target || !inside(target))
            found = QString::fromStdString(n->getText() + (label ? " " + label->getText() : std::string()));
    });
    return found;
}

RefAST SelectionFlow::declarationOf(const QString& name, const AstPosition& declaredAt) const
{
    const std::string wanted = name.toStdString();
    // Parameters are declared outside the body.
    TNode* top = asTNode(body);
    const RefAST scope = top && top->getParent() ? RefAST(top->getParent()) : body;
    RefAST found;
    walkSubtree(scope, [&](const RefAST& n) {
        if (!found && isName(n, wanted) && ownPosition(n) == declaredAt) {
            TNode* parent = asTNode(n)->getParent();
            if (parent)
                found = RefAST(parent);
        }
    });
    return found;
}

bool SelectionFlow::definitelyAssignedTowards(const RefAST& statement, const QString& name, bool before) const
{
    // Down the statements that hold the selection's start, the statements passed on the way
    // assigning the local or not.
    const std::string wanted = name.toStdString();
    const auto holdsStart = [this](const RefAST& n) {
        TNode* t = asTNode(n);
        return t && t->hasTokenRange() && nodeStart(n) <= range.start && range.start < nodeEnd(n);
    };
    bool assigned = before;
    RefAST s = statement;
    for (int depth = 0; s && depth < 1000; ++depth) {
        switch (s->getType()) {
        case T::SLIST: {
            RefAST next;
            for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling()) {
                TNode* t = asTNode(c);
                if (t && t->hasTokenRange() && range.start <= nodeStart(c))
                    return assigned; // the selection starts here
                if (holdsStart(c)) {
                    next = c;
                    break;
                }
                assigned = assigned || statementAssigns(c, wanted);
            }
            s = next;
            break;
        }
        case T::LITERAL_if:
        case T::LITERAL_while:
        case T::LITERAL_synchronized:
        case T::LITERAL_switch: {
            const RefAST condition = s->getFirstChild();
            assigned = assigned || expressionAssigns(condition, wanted);
            RefAST next;
            for (RefAST c = condition ? condition->getNextSibling() : RefAST(); c && !next; c = c->getNextSibling())
                if (holdsStart(c))
                    next = c;
            if (next && next->getType() == T::CASE_GROUP)
                next = childOfType(next, T::SLIST);
            s = next;
            break;
        }
        case T::LITERAL_for: {
            assigned = assigned || statementAssigns(s, wanted);
            RefAST next;
            for (RefAST c = s->getFirstChild(); c && !next; c = c->getNextSibling())
                if (c->getType() != T::FOR_INIT && c->getType() != T::FOR_CONDITION && c->getType() != T::FOR_ITERATOR && c->getType() != T::FOR_EACH_CLAUSE
                    && holdsStart(c))
                    next = c;
            s = next;
            break;
        }
        case T::LITERAL_do:
        case T::LABELED_STAT:
        case T::LITERAL_try:
        case T::LITERAL_catch:
        case T::LITERAL_finally: {
            RefAST next;
            for (RefAST c = s->getFirstChild(); c && !next; c = c->getNextSibling())
                if (holdsStart(c))
                    next = c;
            s = next;
            break;
        }
        default:
            return assigned;
        }
    }
    return assigned;
}

SelectionFlow::Assignment SelectionFlow::assignedBefore(const QString& name, const AstPosition& declaredAt) const
{
    const RefAST declaration = declarationOf(name, declaredAt);
    // A parameter (of the method, a catch, a for-each) or a local of an enclosing method.
    if (!declaration || declaration->getType() != T::VARIABLE_DEF || childOfType(declaration, T::ASSIGN))
        return Assignment::Definitely;
    TNode* holder = asTNode(declaration)->getParent();
    if (holder && holder->getType() == T::SLIST) {
        // The declaration's own statement list from the statement after it.
        bool assigned = false;
        bool after = false;
        for (RefAST c = holder->getFirstChild(); c; c = c->getNextSibling()) {
            if (c == declaration) {
                after = true;
                continue;
            }
            if (!after)
                continue;
            TNode* t = asTNode(c);
            if (!t || !t->hasTokenRange()) {
                assigned = assigned || statementAssigns(c, name.toStdString()); // a later declarator of the same declaration
                continue;
            }
            if (range.start <= nodeStart(c))
                break;
            if (nodeStart(c) <= range.start && range.start < nodeEnd(c)) {
                assigned = definitelyAssignedTowards(c, name, assigned);
                break;
            }
            assigned = assigned || statementAssigns(c, name.toStdString());
        }
        if (assigned)
            return Assignment::Definitely;
    }
    // Never assigned in the text between the declaration and the selection.
    const std::string wanted = name.toStdString();
    bool written = false;
    walkSubtree(body, [&](const RefAST& n) {
        if (written || !isName(n, wanted))
            return;
        const AstPosition at = ownPosition(n);
        if (!(declaredAt < at && at < range.start))
            return;
        TNode* parent = asTNode(n)->getParent();
        written = parent && (isAssignment(parent->getType()) || isStep(parent->getType())) && parent->getFirstChild() == n;
    });
    return written ? Assignment::Unknown : Assignment::Never;
}

bool SelectionFlow::readAfterAssignment(const QString& name, const AstPosition& declaredAt) const
{
    const std::string wanted = name.toStdString();
    // The loops around the selection in the local's scope: the outermost one counts. A local
    // declared in a for statement's initializer lives through every turn of that loop.
    RefAST loop;
    AstPosition initEnd;
    walkSubtree(body, [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (loop || !t || !isLoop(n->getType()) || !t->hasTokenRange() || !(nodeStart(n) < range.start && range.end <= nodeEnd(n)))
            return;
        const RefAST init = n->getType() == T::LITERAL_for ? childOfType(n, T::FOR_INIT) : RefAST();
        const AstRange initRange = init ? AstRange{subtreeStart(init), subtreeEnd(init)} : AstRange{};
        if (declaredAt < nodeStart(n)) {
            loop = n;
        } else if (init && initRange.start <= declaredAt && declaredAt < initRange.end) {
            loop = n;
            initEnd = initRange.end;
        }
    });
    const AstPosition loopStart = loop ? nodeStart(loop) : AstPosition{};
    const AstPosition loopEnd = loop ? nodeEnd(loop) : AstPosition{};
    bool found = false;
    walkSubtree(body, [&](const RefAST& n) {
        if (found || !isVariableUse(n, wanted) || !isRead(n))
            return;
        const AstPosition at = ownPosition(n);
        if (at.line == 0 || !(declaredAt < at) || at < initEnd)
            return; // the initializer runs once
        if (range.end <= at)
            found = true; // after the selection (in the local's scope: the names of locals do not repeat there)
        else if (loop && loopStart <= at && at < loopEnd && at < range.start)
            found = true; // before the selection in the loop: the next turn reads it
    });
    if (found || !loop)
        return found;
    // In the selection itself on the next turn, unless the selection assigns it first.
    return !assignsBeforeReading(name);
}

namespace {

using Completion = SelectionFlow::Completion;

// a || b, and a && b, over yes (Normal), no (Never) and unknown.
Completion anyOf(Completion a, Completion b)
{
    if (a == Completion::Normal || b == Completion::Normal)
        return Completion::Normal;
    return a == Completion::Unknown || b == Completion::Unknown ? Completion::Unknown : Completion::Never;
}

Completion allOf(Completion a, Completion b)
{
    if (a == Completion::Never || b == Completion::Never)
        return Completion::Never;
    return a == Completion::Unknown || b == Completion::Unknown ? Completion::Unknown : Completion::Normal;
}

enum class Condition { True, NotTrue, Unknown };

// A loop's condition as a constant: true only for the literal (absent: true); not true when
// it holds a call, a creation, a write, an index, instanceof, this or a variable that is not
// final (no constant expression has those); unknown otherwise.
Condition loopCondition(const RefAST& condition)
{
    RefAST value = condition;
    while (value && value->getType() == T::EXPR)
        value = value->getFirstChild();
    if (!value)
        return Condition::True;
    if (value->getType() == T::LITERAL_true)
        return Condition::True;
    if (value->getType() == T::LITERAL_false)
        return Condition::NotTrue;
    bool variable = false;
    walkSubtree(value, [&](const RefAST& n) {
        const int type = n->getType();
        if (variable)
            return;
        if (type == T::METHOD_CALL || type == T::LITERAL_new || isAssignment(type) || isStep(type) || type == T::INDEX_OP
            || type == T::LITERAL_instanceof || type == T::LITERAL_this || type == T::LITERAL_super) {
            variable = true;
        } else if (type == T::IDENT) {
            auto* field = dynamic_cast<FieldInfo*>(findReferencedSymbol(n).get());
            variable = field && !field->getModifiers().test(JavaModifiers::Final);
        }
    });
    return variable ? Condition::NotTrue : Condition::Unknown;
}

Completion completes(const RefAST& statement);

// Whether a break (or continue) of the kind given that aims at the statement reaches it: every
// finally block it passes on its way can complete normally.
Completion jumpReaches(const RefAST& statement, int jumpType)
{
    Completion result = Completion::Never;
    walkSubtree(statement, [&](const RefAST& n) {
        if (n->getType() != jumpType || result == Completion::Normal)
            return;
        RefAST target = jumpTarget(n);
        // A continue aims at the loop that its label labels.
        if (target && jumpType == T::LITERAL_continue && target->getType() == T::LABELED_STAT)
            target = target->getFirstChild() ? target->getFirstChild()->getNextSibling() : RefAST();
        if (target != statement)
            return;
        Completion passes = Completion::Normal;
        TNode* from = asTNode(n);
        for (TNode* p = from->getParent(); p && p != asTNode(statement); from = p, p = p->getParent())
            if (p->getType() == T::LITERAL_try && from->getType() != T::LITERAL_finally)
                if (const RefAST last = childOfType(RefAST(p), T::LITERAL_finally))
                    passes = allOf(passes, completes(childOfType(last, T::SLIST)));
        result = anyOf(result, passes);
    });
    return result;
}

// Whether a loop can stop through its condition.
Completion endsByCondition(Condition condition)
{
    return condition == Condition::NotTrue ? Completion::Normal : condition == Condition::True ? Completion::Never : Completion::Unknown;
}

// A loop with the condition given: it ends normally when the condition is not a constant true,
// or through a break.
Completion loopEnds(const RefAST& loop, Condition condition)
{
    return anyOf(endsByCondition(condition), jumpReaches(loop, T::LITERAL_break));
}

Completion completes(const RefAST& s)
{
    if (!s)
        return Completion::Unknown;
    switch (s->getType()) {
    case T::SLIST: {
        RefAST last;
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling())
            last = c;
        return last ? completes(last) : Completion::Normal;
    }
    case T::EXPR:
    case T::VARIABLE_DEF:
    case T::EMPTY_STAT:
    case T::LITERAL_assert:
    case T::CLASS_DEF:
    case T::INTERFACE_DEF:
    case T::ENUM_DEF:
        return Completion::Normal;
    case T::LITERAL_break:
    case T::LITERAL_continue:
    case T::LITERAL_return:
    case T::LITERAL_throw:
        return Completion::Never;
    case T::LABELED_STAT: {
        const RefAST label = s->getFirstChild();
        return anyOf(completes(label ? label->getNextSibling() : RefAST()), jumpReaches(s, T::LITERAL_break));
    }
    case T::LITERAL_if: {
        const RefAST condition = s->getFirstChild();
        const RefAST then = condition ? condition->getNextSibling() : RefAST();
        const RefAST otherwise = then ? then->getNextSibling() : RefAST();
        return otherwise ? anyOf(completes(then), completes(otherwise)) : Completion::Normal;
    }
    case T::LITERAL_while:
        return loopEnds(s, loopCondition(s->getFirstChild()));
    case T::LITERAL_for:
        if (childOfType(s, T::FOR_EACH_CLAUSE))
            return Completion::Normal;
        return loopEnds(s, loopCondition(childOfType(s, T::FOR_CONDITION) ? childOfType(s, T::FOR_CONDITION)->getFirstChild() : RefAST()));
    case T::LITERAL_do: {
        const RefAST loopBody = s->getFirstChild();
        const Completion turnEnds = anyOf(completes(loopBody), jumpReaches(s, T::LITERAL_continue));
        const Completion byCondition = endsByCondition(loopCondition(loopBody ? loopBody->getNextSibling() : RefAST()));
        return anyOf(allOf(turnEnds, byCondition), jumpReaches(s, T::LITERAL_break));
    }
    case T::LITERAL_switch: {
        RefAST lastGroup;
        bool withDefault = false;
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling())
            if (c->getType() == T::CASE_GROUP) {
                lastGroup = c;
                withDefault = withDefault || childOfType(c, T::LITERAL_default);
            }
        if (!lastGroup || !withDefault)
            return Completion::Normal;
        return anyOf(completes(childOfType(lastGroup, T::SLIST)), jumpReaches(s, T::LITERAL_break));
    }
    case T::LITERAL_try: {
        Completion result = completes(s->getFirstChild());
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling())
            if (c->getType() == T::LITERAL_catch)
                result = anyOf(result, completes(childOfType(c, T::SLIST)));
        if (const RefAST last = childOfType(s, T::LITERAL_finally))
            result = allOf(result, completes(childOfType(last, T::SLIST)));
        return result;
    }
    case T::LITERAL_synchronized:
        return completes(childOfType(s, T::SLIST));
    default:
        return Completion::Unknown;
    }
}

} // namespace

namespace {

enum class FirstUse { None, Assigns, Reads };

FirstUse firstUseIn(const RefAST& s, const std::string& name);

// A statement that does not name the local and never completes normally leaves nothing after
// it to read the old value.
FirstUse firstUseOnPath(const RefAST& s, const std::string& name)
{
    const FirstUse use = firstUseIn(s, name);
    return use == FirstUse::None && s && completes(s) == Completion::Never ? FirstUse::Assigns : use;
}

// Paths that all assign first, all read first, or leave it alone; a mix may read the value it
// had before.
FirstUse joinPaths(FirstUse a, FirstUse b)
{
    if (a == b)
        return a;
    return FirstUse::Reads;
}

// What a statement does first with a local on every path through it: assigns it by a plain
// assignment before any read, reads it (or may), or does not name it. Where the order is not
// plain (loops, switches, labels, jumps), naming it counts as a read.
FirstUse firstUseIn(const RefAST& s, const std::string& name)
{
    if (!s || !mentions(s, name))
        return FirstUse::None;
    switch (s->getType()) {
    case T::EXPR: {
        const RefAST assignment = s->getFirstChild();
        const bool plain = assignment && assignment->getType() == T::ASSIGN && isName(assignment->getFirstChild(), name)
                           && !mentions(assignment->getFirstChild()->getNextSibling(), name);
        return plain ? FirstUse::Assigns : FirstUse::Reads;
    }
    case T::SLIST:
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling())
            if (const FirstUse use = firstUseOnPath(c, name); use != FirstUse::None)
                return use;
        return FirstUse::None;
    case T::LITERAL_if: {
        const RefAST condition = s->getFirstChild();
        if (mentions(condition, name))
            return FirstUse::Reads;
        const RefAST then = condition ? condition->getNextSibling() : RefAST();
        const RefAST otherwise = then ? then->getNextSibling() : RefAST();
        return joinPaths(firstUseOnPath(then, name), firstUseOnPath(otherwise, name));
    }
    case T::LITERAL_try: {
        FirstUse use = FirstUse::None;
        bool first = true;
        for (RefAST c = s->getFirstChild(); c; c = c->getNextSibling()) {
            const int type = c->getType();
            FirstUse part;
            if (type == T::SLIST)
                part = firstUseOnPath(c, name);
            else if (type == T::LITERAL_catch)
                part = firstUseOnPath(childOfType(c, T::SLIST), name);
            else if (mentions(c, name))
                return FirstUse::Reads; // resources, finally
            else
                continue;
            use = first ? part : joinPaths(use, part);
            first = false;
        }
        return use;
    }
    case T::LITERAL_synchronized:
        return mentions(s->getFirstChild(), name) ? FirstUse::Reads : firstUseIn(childOfType(s, T::SLIST), name);
    default:
        return FirstUse::Reads;
    }
}

} // namespace

bool SelectionFlow::assignsBeforeReading(const QString& name) const
{
    const std::string wanted = name.toStdString();
    // The selection's statements in order, the outermost ones: the first that names the local
    // decides.
    std::vector<RefAST> statements;
    walkSubtree(body, [&](const RefAST& n) {
        TNode* t = asTNode(n);
        if (!t || !t->hasTokenRange() || !(range.start <= nodeStart(n)) || !(nodeEnd(n) <= range.end))
            return;
        const int type = n->getType();
        if (type != T::EXPR && type != T::VARIABLE_DEF && type != T::SLIST && !(type >= T::LITERAL_if && type <= T::LITERAL_catch)
            && type != T::LABELED_STAT && type != T::LITERAL_synchronized && type != T::LITERAL_assert)
            return;
        if (!statements.empty() && nodeStart(n) < nodeEnd(statements.back()))
            return; // inside the one before
        statements.push_back(n);
    });
    for (const RefAST& s : statements)
        if (const FirstUse use = firstUseOnPath(s, wanted); use != FirstUse::None)
            return use == FirstUse::Assigns;
    // An expression: unless it reads the local.
    bool read = false;
    walkSubtree(body, [&](const RefAST& n) { read = read || (isVariableUse(n, wanted) && isRead(n) && inside(n)); });
    return !read;
}

SelectionFlow::Completion SelectionFlow::completion(const RefAST& statement)
{
    return completes(statement);
}

bool SelectionFlow::isBalanced(const QByteArray& text)
{
    int braces = 0, parens = 0, brackets = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '/' && i + 1 < text.size() && text.at(i + 1) == '/') {
            while (i < text.size() && text.at(i) != '\n' && text.at(i) != '\r')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text.at(i + 1) == '*') {
            const int end = int(text.indexOf("*/", i + 2));
            if (end < 0)
                return false;
            i = end + 1;
            continue;
        }
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text.at(i) != c; ++i)
                if (text.at(i) == '\\')
                    ++i;
            if (i >= text.size())
                return false;
            continue;
        }
        braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
        if (braces < 0 || parens < 0 || brackets < 0)
            return false;
    }
    return braces == 0 && parens == 0 && brackets == 0;
}
