// Letting the syntax nodes of a file's method and initializer bodies go while its declarations
// stay whole: a set of thousands of files would otherwise hold every tree between its parse
// and its check. The model keeps the bodies' statements, locals and local classes, without
// their nodes; the node index, the reference index and the constructor-call sets forget every
// node of a body, so that nothing points into a freed body afterwards.

#include "analysis/SourceFileInfo.h"

#include "analysis/JavaStatement.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TypeParameterInfo.h"
#include "JavaTokenTypes.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

class BodyTreeRelease
{
public:
    void addClass(ClassInfo* cls)
    {
        if (cls && visited.insert(cls).second)
            pending.push_back(cls);
    }

    // Cuts every body of every class reached (member, local and anonymous classes alike).
    void cutBodies()
    {
        while (!pending.empty()) {
            ClassInfo* cls = pending.back();
            pending.pop_back();
            classes.push_back(cls);
            for (auto& entry : cls->innerClasses)
                addClass(dynamic_cast<ClassInfo*>(entry.second.get()));
            for (auto& entry : cls->methods)
                if (auto* method = dynamic_cast<MethodInfo*>(entry.second.get()))
                    cutBody(*method);
            for (const MethodInfoRef& method : cls->initializers)
                if (method)
                    cutBody(*method);
        }
    }

    // A class declared inside a cut body loses its nodes with its members'.
    void forgetNodesOfClassesInBodies()
    {
        for (ClassInfo* cls : classes) {
            if (!isInBody(cls->astNode))
                continue;
            forgetNodes(*cls);
            for (auto& entry : cls->fields)
                if (auto* field = dynamic_cast<CommonInfo*>(entry.second.get()))
                    forgetNodes(*field);
            for (auto& entry : cls->methods)
                if (auto* method = dynamic_cast<MethodInfo*>(entry.second.get())) {
                    forgetNodes(*method);
                    for (const FieldInfoRef& parameter : method->parameters)
                        if (parameter)
                            forgetNodes(*parameter);
                }
            for (const MethodInfoRef& method : cls->initializers)
                if (method)
                    forgetNodes(*method);
        }
    }

    // For a node that is alive (held by the caller).
    static bool isReleased(const antlr::AST* node)
    {
        const TNode* t = dynamic_cast<const TNode*>(node);
        return t && t->isCut();
    }
    // For an address that may outlive its node: compared, never followed.
    bool isReleasedAddress(const void* node)
    {
        if (!releasedSorted) {
            std::sort(released.begin(), released.end());
            releasedSorted = true;
        }
        return std::binary_search(released.begin(), released.end(), static_cast<TNode*>(const_cast<void*>(node)));
    }
    // Frees the cut bodies (nothing else holds their nodes by then); a node that something
    // still holds loses its mark.
    void freeCutBodies()
    {
        for (TNode* node : released)
            node->setCut(false);
        released.clear();
        cut.clear();
    }
    const std::vector<ClassInfo*>& reachedClasses() const { return classes; }

private:
    bool isInBody(const antlr_improved::RefCount<AstNodeHandle>& handle) const
    {
        auto* h = dynamic_cast<TreeNodeHandle*>(handle.get());
        return h && isReleased(h->getNode().get());
    }

    static void forgetNodes(CommonInfo& unit)
    {
        unit.setAstNode(nullptr);
        for (const antlr_improved::RefCount<TypeParameterInfo>& parameter : unit.typeParameters)
            if (parameter)
                parameter->setAstNode(nullptr);
    }

    void cutBody(MethodInfo& method)
    {
        auto* block = dynamic_cast<JavaStatementBlock*>(method.getBody().get());
        if (!block)
            return;
        antlr::RefAST body = block->getAstNode();
        releaseStatement(*block);
        TNode* slist = asTNode(body);
        if (!slist || slist->isCut())
            return;
        collect(slist);
        if (TNode* owner = slist->getParent()) {
            antlr::RefAST next = slist->getNextSibling();
            slist->detachNextSibling();
            TNode* before = nullptr;
            for (TNode* n = asTNode(owner->getFirstChild()); n && n != slist; n = asTNode(n->getNextSibling()))
                before = n;
            if (before)
                before->setNextSibling(next);
            else
                owner->setFirstChild(next);
        }
        cut.push_back(body);
    }

    // The statement and its locals drop their nodes; local classes are reached for their bodies.
    void releaseStatement(JavaStatement& statement)
    {
        statement.astNode = nullptr;
        if (statement.scope) {
            for (auto& entry : statement.scope->localVariables)
                if (auto* variable = dynamic_cast<CommonInfo*>(entry.second.get()))
                    forgetNodes(*variable);
            for (auto& entry : statement.scope->localClasses)
                addClass(dynamic_cast<ClassInfo*>(entry.second.get()));
            for (const ClassInfoRef& cls : statement.scope->anonymousLocalClasses)
                addClass(cls.get());
        }
        for (const JavaStatementRef& child : statement.getChildren())
            if (child)
                releaseStatement(*child);
    }

    // Every node of the subtree below (and with) the root, without the root's siblings.
    void collect(TNode* root)
    {
        markReleased(root);
        std::vector<TNode*> stack;
        if (TNode* first = asTNode(root->getFirstChild()))
            stack.push_back(first);
        while (!stack.empty()) {
            TNode* n = stack.back();
            stack.pop_back();
            markReleased(n);
            if (TNode* next = asTNode(n->getNextSibling()))
                stack.push_back(next);
            if (TNode* child = asTNode(n->getFirstChild()))
                stack.push_back(child);
        }
    }

    std::unordered_set<ClassInfo*> visited;
    std::vector<ClassInfo*> pending;
    std::vector<ClassInfo*> classes;
    void markReleased(TNode* node)
    {
        if (node->isCut())
            return;
        node->setCut(true);
        released.push_back(node);
        releasedSorted = false;
    }

    // Every node of the cut bodies, marked as cut until they are freed.
    std::vector<TNode*> released;
    bool releasedSorted = false;
    // The cut bodies, held until the indexes have forgotten their nodes.
    std::vector<antlr::RefAST> cut;
};

} // namespace

void SourceFileInfo::releaseBodyTrees()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    BodyTreeRelease release;
    for (auto& entry : classes)
        release.addClass(dynamic_cast<ClassInfo*>(entry.second.get()));
    for (const ClassInfoRef& cls : anonymousClasses)
        release.addClass(cls.get());
    release.cutBodies();
    release.forgetNodesOfClassesInBodies();

    std::vector<const antlr::AST*> identifiers;
    auto forget = [&](NodeMap& map, bool references) {
        for (auto it = map.begin(); it != map.end();) {
            std::vector<antlr::RefAST>& nodes = it->second;
            size_t kept = 0;
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (!release.isReleased(nodes[i].get())) {
                    if (kept != i)
                        nodes[kept] = std::move(nodes[i]);
                    ++kept;
                } else if (references && nodes[i]->getType() == JavaTokenTypes::IDENT) {
                    identifiers.push_back(nodes[i].get());
                }
            }
            nodes.resize(kept);
            it = nodes.empty() ? map.erase(it) : std::next(it);
        }
    };
    forget(identifierNodes, true);
    forget(callNodes, false);
    forget(assignmentNodes, false);
    unindexIdentifierNodes(identifiers);
    for (ClassInfo* cls : release.reachedClasses())
        for (std::set<const void*>& set : cls->nodeSets)
            for (auto it = set.begin(); it != set.end();)
                it = release.isReleasedAddress(*it) ? set.erase(it) : std::next(it);
    // The records of the last walk let the nodes of the cut bodies go with the indexes.
    walkedBodies.forgetNodes([&release](const void* node) { return release.isReleasedAddress(node); });
    resolutionCache.clear();
    release.freeCutBodies();
}
