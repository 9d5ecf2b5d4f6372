/*
 * Walks a member chain such as "document.forms[0]" token by token and returns the type it ends in.
 * run() cuts off one token, hands it to the rule for a name, a call or an index, and resolves the
 * rule's Outcome to the class in which the next token is looked up. In create mode a missing name
 * goes through createTarget, which first replays part of the chain with an overlay when the target
 * class is foreign to the starting scope. The replay is a separate evaluation that shares the
 * unit's overlay map and the model.
 */
#include "webmodel/JsExpressionEvaluation.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsField.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsMethodType.h"
#include "webmodel/JsTypeLibrary.h"

#include <QString>

namespace {

// Type names kept as text once a token is done, because a rule may need a type from before the
// current scope. In "x.item(0)" the token "0)" has "item" one back and "x" two back.
struct RememberedType
{
    String typeName = String::emptyString();
    String elementTypeName = String::emptyString();
};

// The first foreign member met on the chain: where its token starts, the class it was found in and
// the local reference before it. createTarget needs all of these to replay the chain from that
// member.
struct ForeignMark
{
    bool set = false;
    int position = 0;
    JsClass* scope = nullptr;
    JsTypeRef* previous = nullptr;
};

// One evaluation: the reading position over the normalised text and the state carried from
// token to token.
class ChainEvaluation
{
public:
    ChainEvaluation(const String& expression, JsClass* scope, JsClass* createScope, JsTypeRef** declaringRef, JsField** member,
        JsOverlayMap* overlayContext, bool createMissing, bool callBareNew)
        : m_start(scope),
          m_scope(scope),
          m_createScope(createScope),
          m_declaringRef(declaringRef),
          m_member(member),
          m_overlay(overlayContext),
          m_create(createMissing),
          m_bareNew(callBareNew),
          m_climbing(overlayContext == nullptr)
    {
        // With an overlay the parameter is also an input, the reference that precedes the first
        // token, so it is read before it is cleared.
        if (overlayContext && declaringRef)
            m_previous = *declaringRef;
        if (declaringRef)
            *declaringRef = nullptr;
        if (member)
            *member = nullptr;
        // After the replacements "document.forms[0].elements" reads "document.forms.0].elements"
        // and "new Foo()" reads "new.Foo.)", so the dot is the one separator and a token's last
        // character picks its rule.
        m_text = expression.isNull() ? QString() : expression.toCString().trimmed();
        // Calls and indexes read as names ending in ")" and "]" (the text is copied only when
        // it has one).
        m_text.replace(QLatin1Char('('), QLatin1Char('.'));
        m_text.replace(QLatin1Char('['), QLatin1Char('.'));
        if (m_text.startsWith(QLatin1String("new ")))
            m_text = QLatin1String("new.") + m_text.mid(4);
    }

    JsTypeRef run();

private:
    // What a rule hands back to run(): a reference in the model or, when ref is null, a type built
    // on the spot. Without givesScope a following token has no scope and the evaluation ends with
    // an empty type.
    struct Outcome
    {
        JsTypeRef* ref = nullptr;
        JsTypeRef type;
        bool local = false;
        bool givesScope = false;
        bool fail = false;
        bool forceLast = false;
    };

    // The token at the reading position, a view into the text (valid until the text changes).
    QStringView peekToken(int* endPosition) const
    {
        int end = m_text.indexOf(QLatin1Char('.'), m_pos);
        if (end < 0)
            end = static_cast<int>(m_text.size());
        if (endPosition)
            *endPosition = end;
        return QStringView(m_text).mid(m_pos, end - m_pos).trimmed();
    }
    JsOverlayMap* startOverlay() const
    {
        if (m_overlay)
            return m_overlay;
        JsFileUnit* unit = m_start->fileUnit();
        return unit ? &unit->overlayClasses() : nullptr;
    }

    Outcome nameRule(QStringView token, int tokenStart, bool last);
    Outcome callRule(bool last);
    Outcome indexRule();
    bool createTarget(JsClass*& target, int tokenStart);

    JsClass* m_start;
    JsClass* m_scope;
    JsClass* m_createScope;
    JsTypeRef** m_declaringRef;
    JsField** m_member;
    JsOverlayMap* m_overlay;
    bool m_create;
    bool m_bareNew;
    bool m_climbing;
    JsTypeRef* m_previous = nullptr;
    bool m_construction = false;
    RememberedType m_oneBack;
    RememberedType m_twoBack;
    ForeignMark m_foreign;
    QString m_text;
    int m_pos = 0;
    int m_tokenIndex = 0;
};

JsTypeRef ChainEvaluation::run()
{
    if (!m_scope)
        return JsTypeRef();
    while (true) {
        const int length = static_cast<int>(m_text.size());
        // A lone "new" leaves the position at 4 in a text of length 3.
        if (m_pos > length)
            return JsTypeRef();
        if (m_pos < length && m_text[m_pos] == QLatin1Char('.'))
            return JsTypeRef();
        const int tokenStart = m_pos;
        int end = 0;
        QStringView token = peekToken(&end);
        // The position moves on before the rule runs, so peekToken inside a rule sees the token
        // after the current one.
        m_pos = end + 1;
        bool last = m_pos >= length;
        if (token == QLatin1String("new")) {
            // The keyword does not raise m_tokenIndex, so the name after it still counts as the
            // first: it may climb the scopes and be created in m_createScope.
            m_construction = true;
            continue;
        }
        if (last) {
            // With callBareNew, "new Foo" is read as a call: "new.Foo" grows to "new.Foo.)", and
            // m_pos, already 8, now points at the ")". The name is then no longer the last token.
            if (m_bareNew && m_construction && !token.isEmpty() && !token.endsWith(QLatin1Char(')'))) {
                // The text grows: the token is taken again from the new text.
                const qsizetype offset = token.data() - m_text.constData();
                const qsizetype size = token.size();
                m_text += QLatin1String(".)");
                token = QStringView(m_text).mid(offset, size);
                last = false;
            } else if (m_create && m_previous) {
                m_scope = m_previous->resolve();
            }
        }
        if (!m_scope)
            return JsTypeRef();
        Outcome out = token.endsWith(QLatin1Char(')')) ? callRule(last)
            : token.endsWith(QLatin1Char(']'))         ? indexRule()
            : !token.isEmpty()                          ? nameRule(token, tokenStart, last)
                                                        : Outcome();
        if (out.fail)
            return JsTypeRef();
        last = last || out.forceLast;
        if (out.local && m_declaringRef)
            *m_declaringRef = out.ref;
        // A pending reference is evaluated once, in the model, before its names are remembered.
        if (out.ref)
            out.ref->ensureResolved();
        // The overlay is applied to a copy, so the foreign reference in the model stays as it is.
        JsTypeRef type(out.ref ? JsTypeRef(*out.ref) : JsTypeRef(out.type));
        if (!out.local)
            type.applyOverlay(startOverlay());
        if (last)
            return type;
        m_twoBack = m_oneBack;
        m_oneBack.typeName = type.typeName().isNull() ? String::emptyString() : type.typeName();
        m_oneBack.elementTypeName = type.elementTypeName().isNull() ? String::emptyString() : type.elementTypeName();
        m_previous = out.local ? out.ref : nullptr;
        if (!out.givesScope)
            m_scope = nullptr;
        else if (out.ref && out.local)
            m_scope = out.ref->resolve();
        else
            m_scope = type.resolve();
        // Only the last token may leave a declaring reference, so that of an inner token is
        // withdrawn.
        if (m_declaringRef)
            *m_declaringRef = nullptr;
        m_climbing = false;
        ++m_tokenIndex;
    }
}

// Finds the class that receives a missing name: the create scope for the first token, otherwise
// the class reached so far. A foreign class is never written to; the chain from the foreign mark
// is replayed to get a page-local copy, and the method fails when that yields none.
bool ChainEvaluation::createTarget(JsClass*& target, int tokenStart)
{
    if (m_tokenIndex == 0)
        target = m_createScope;
    else if (m_previous)
        target = m_previous->resolveLazilyIn(m_scope);
    else
        target = m_scope;
    if (!target)
        return false;
    if (!target->isForeign(m_start))
        return true;
    if (!m_foreign.set)
        return false;
    JsFileUnit* unit = m_start->fileUnit();
    if (!unit)
        return false;
    // The prefix stops before the dot ahead of the missing name. In "document.foo" with "document"
    // foreign and "foo" missing, the mark is at 0 and tokenStart is 9, which gives the 8
    // characters of "document".
    String prefix(m_text.mid(m_foreign.position, tokenStart - 1 - m_foreign.position));
    JsTypeRef* declaring = m_foreign.previous;
    JsOverlayMap& overlay = unit->overlayClasses();
    JsClass* savedTarget = overlay.target;
    overlay.target = m_foreign.scope;
    // The replay runs with createMissing off, so it cannot come back to this method. It leaves in
    // declaring the reference of the last prefix token, or null when that is still foreign.
    evaluateJsExpressionType(prefix, m_foreign.scope, m_createScope, &declaring, nullptr, &overlay, false, m_bareNew);
    overlay.target = savedTarget;
    if (!declaring)
        return false;
    // Cleared so that a foreign member met further on is marked anew with its own position.
    m_foreign = ForeignMark();
    target = declaring->resolveLazilyIn(m_scope);
    return target && !target->isForeign(m_start);
}

// Looks the name up as a member, then as the prototype of a script function, then, for the first
// token, as a known type that is being called. What is still missing is created or fails the
// evaluation.
ChainEvaluation::Outcome ChainEvaluation::nameRule(QStringView token, int tokenStart, bool last)
{
    Outcome out;
    // The name for look-ups shares the text's characters; what stores the name takes a copy.
    const String lookupName(QString::fromRawData(token.data(), token.size()));
    JsField* found = nullptr;
    JsClass* foundScope = nullptr;
    // Only the first token of a run without overlay searches the enclosing scopes; a later name
    // must be a member of the class before it.
    for (JsClass* c = m_scope; c; c = m_climbing ? c->enclosingScope() : nullptr) {
        if ((found = c->findMember(lookupName))) {
            foundScope = c;
            break;
        }
    }
    if (found && found->isForeign(m_start)) {
        if (!m_foreign.set)
            m_foreign = ForeignMark{true, tokenStart, foundScope, m_previous};
        if (m_overlay) {
            JsClass* where = foundScope;
            if (where->isForeign(m_start) && m_previous)
                where = m_previous->resolveLazilyIn(m_scope);
            if (where && !where->isForeign(m_start)) {
                auto* copy = static_cast<JsField*>(found->newInstance());
                // The target is set before mergeFrom receives the map. assign brings only the
                // name, so mergeFrom is needed for the type.
                m_overlay->target = where;
                copy->setOwner(where);
                copy->assign(found);
                copy->mergeFrom(found, m_overlay);
                where->putMember(String(token.toString()), copy);
                found = copy;
            }
        }
    }
    if (!found) {
        auto* fn = dynamic_cast<JsMethodType*>(m_scope);
        // The prototype is the function's "this" member, the same one callRule returns for "new",
        // so members added through the prototype are found on constructed objects.
        if (token == QLatin1String("prototype") && fn && !fn->isBuiltin()) {
            found = fn->getThisMember();
        } else if (m_tokenIndex == 0) {
            int end = 0;
            QStringView next = peekToken(&end);
            JsClass* core = lookupJsTypeByName(lookupName);
            bool coreId = false;
            if (core) {
                bool isNumber = false;
                int id = core->typeId().isNull() ? 0 : core->typeId().toCString().toInt(&isNumber);
                // toInt gives 0 for text that is no number, hence the separate isNumber test
                // before the comparison with 8.
                coreId = core->typeId().isNull() || core->typeId().length() == 0 || (isNumber && id < 8);
            }
            if (core && next.endsWith(QLatin1Char(')')) && coreId) {
                out.type.assign(JsTypeRef(core->typeId().isNull() ? String::emptyString() : core->typeId()));
                out.givesScope = true;
                m_construction = false;
                // When the call closes the text, its token is not read any more: for "new.Name.)"
                // the next token ends at 10, the size of the text, and this type is the result.
                out.forceLast = end + 1 >= static_cast<int>(m_text.size());
                return out;
            }
        }
        if (!found && !m_create) {
            out.fail = true;
            return out;
        }
        if (!found) {
            JsClass* target = nullptr;
            if (!createTarget(target, tokenStart)) {
                out.fail = true;
                return out;
            }
            found = target->ensureField(String(token.toString()));
            // A created name with more behind it needs a class at once, or the next token would
            // have no scope. With "a" and "b" both missing in "a.b", "a" gets type "3" and "b" is
            // created in its class.
            if (!last) {
                QStringView next = peekToken(nullptr);
                if (next.endsWith(QLatin1Char(')'))) {
                    found->makeFunctionType(false, String::emptyString())->getBodyScope();
                } else {
                    found->type().assign(JsTypeRef(String("3")));
                    found->type().resolveLazily();
                }
            }
        }
    }
    if (last && m_member)
        *m_member = found;
    out.ref = &found->type();
    out.local = !found->isForeign(m_start);
    out.givesScope = true;
    return out;
}

// For "new" on a script function the result is the type of its "this" member, otherwise the
// function's return type. A scope that is no function gives an empty type and no scope.
ChainEvaluation::Outcome ChainEvaluation::callRule(bool last)
{
    Outcome out;
    auto* fn = dynamic_cast<JsMethodType*>(m_scope);
    if (m_construction && fn && !fn->isBuiltin()) {
        JsField* self = fn->getThisMember();
        if (last && m_member)
            *m_member = self;
        out.ref = &self->type();
        out.local = !self->isForeign(m_start);
        if (out.local) {
            // A constructed class without a name takes that of its function; a foreign one is left
            // unchanged.
            JsClass* cls = out.ref->resolve();
            if (cls && cls->getName().isNull())
                cls->setName(fn->getName());
        }
        out.givesScope = true;
        m_construction = false;
        return out;
    }
    m_construction = false;
    if (!fn)
        return out;
    out.ref = &fn->returnType();
    out.local = !m_scope->isForeign(m_start);
    out.givesScope = true;
    static const String node("8");
    const String& returned = out.ref->typeName();
    // A declared return type of "8" is replaced by the collection's element type. In "x.item(0)",
    // x is two back, and its type name must be one of the three listed.
    if (!returned.isNull() && returned == node && m_twoBack.elementTypeName.length() > 0) {
        const QString collection = m_twoBack.typeName.toCString();
        if (collection == QLatin1String("13") || collection == QLatin1String("14") || collection == QLatin1String("24")) {
            out.ref = nullptr;
            out.local = false;
            out.type.assign(JsTypeRef(m_twoBack.elementTypeName));
        }
    }
    return out;
}

// Prefers the element type carried by the indexed reference, since it belongs to that one use, and
// falls back to the element type of the class. run() has already checked that m_scope is not null.
ChainEvaluation::Outcome ChainEvaluation::indexRule()
{
    Outcome out;
    out.givesScope = true;
    if (m_oneBack.elementTypeName.length() > 0) {
        out.type.assign(JsTypeRef(m_oneBack.elementTypeName));
        return out;
    }
    out.ref = &m_scope->elementType();
    out.local = !m_scope->isForeign(m_start);
    return out;
}

} // namespace

// The evaluation state lives in this local object, so a nested call from createTarget has its own
// position and marks.
JsTypeRef evaluateJsExpressionType(const String& expression, JsClass* scope, JsClass* createScope, JsTypeRef** declaringRef,
    JsField** member, JsOverlayMap* overlayContext, bool createMissing, bool callBareNew)
{
    ChainEvaluation evaluation(expression, scope, createScope, declaringRef, member, overlayContext, createMissing, callBareNew);
    return evaluation.run();
}
