/*
 * Builds a JavaType from a parser tree by peeling off array declarators, then reading a primitive
 * token or a dotted class name. Generic arguments are read last, and each calls fromAst again for
 * its own type or bound, so nested generics are handled by recursion. A missing or unsuitable node
 * gives NoType.
 */
#pragma once

// Conversions of the Java parser's trees into model types. Node is any AST reference
// with getType(), getText() (UTF-8), getFirstChild() and getNextSibling().

#include "codemodel/JavaType.h"
#include "codemodel/TypeArgument.h"

template <class Node>
JavaType JavaType::fromAst(const Node& start, bool nodeIsType)
{
    Node node = start;
    // A null Node stands for "no type here" and ends in the NoType return below.
    if (!nodeIsType)
        node = (node && node->getType() == JavaTokens::TYPE) ? Node(node->getFirstChild()) : Node();
    int dims = 0;
    // Declarators nest with the element type as first child, so int[][] passes two of them before
    // the int token.
    while (node && node->getType() == JavaTokens::ARRAY_DECLARATOR) {
        ++dims;
        node = node->getFirstChild();
    }
    JavaType result(NoType);
    if (!node)
        return result;
    int k = kindOfToken(node->getType());
    if (k != NoType) {
        result.kind = k;
        result.dimensions = dims;
        return result;
    }
    result.kind = ClassType;
    std::vector<Node> right;
    // Dotted names nest to the left. For java.util.List this collects List, then util, and ends on
    // java, so the parts are appended in reverse afterwards.
    while (node && node->getType() == JavaTokens::DOT) {
        node = node->getFirstChild();
        if (!node)
            break;
        Node sibling = node->getNextSibling();
        // Arguments of the left part stand between it and the right part; they are skipped and not
        // kept.
        if (sibling && sibling->getType() == JavaTokens::TYPE_ARGUMENTS)
            sibling = sibling->getNextSibling();
        if (sibling)
            right.push_back(sibling);
    }
    if (node)
        result.name.append(String::fromStdString(node->getText()));
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        result.name.append(String::fromStdString((*it)->getText()));
    result.dimensions = dims;
    // The arguments follow the last part of the name (java.util.List<String>).
    readTypeArguments(result, right.empty() ? node : right.front());
    return result;
}

template <class Node>
void JavaType::readTypeArguments(JavaType& result, Node node)
{
    Node args;
    for (Node n = node; n; n = n->getNextSibling())
        if (n->getType() == JavaTokens::TYPE_ARGUMENTS) {
            args = n;
            break;
        }
    if (!args)
        return;
    int index = 0;
    for (Node arg = args->getFirstChild(); arg && index < 2; arg = arg->getNextSibling()) {
        if (arg->getType() != JavaTokens::TYPE_ARGUMENT)
            continue;
        Node c = arg->getFirstChild();
        if (!c)
            return;
        // Stored before it is filled: result and ta refer to the same object, so what is set
        // through ta below appears in result.
        antlr_improved::RefCount<TypeArgument> ta(new TypeArgument());
        (index == 0 ? result.firstArgument : result.secondArgument) = ta;
        ++index;
        Node examined;
        if (c->getType() == JavaTokens::TYPE) {
            ta->type = fromAst(c, false);
            Node first = c->getFirstChild();
            examined = first ? Node(first->getFirstChild()) : Node();
        } else if (c->getType() == JavaTokens::WILDCARD_TYPE) {
            ta->wildcard = String("?");
            examined = c->getFirstChild();
        } else {
            examined = c;
        }
        if (!examined)
            continue;
        if (examined->getType() == JavaTokens::TYPE_UPPER_BOUNDS)
            ta->boundKeyword = String("extends");
        else if (examined->getType() == JavaTokens::TYPE_LOWER_BOUNDS)
            ta->boundKeyword = String("super");
        Node b = examined->getFirstChild();
        if (!b)
            return;
        // The bound is a type node itself, not wrapped in TYPE, hence true. Without a bound
        // keyword, toString does not print it.
        if (b->getType() == JavaTokens::WILDCARD_TYPE)
            ta->boundWildcard = String("?");
        else
            ta->bound = fromAst(b, true);
    }
}
