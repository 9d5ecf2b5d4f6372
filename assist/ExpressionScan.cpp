#include "assist/ExpressionScan.h"

#include "analysis/SourceFileInfo.h"
#include "assist/CompletionHost.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

namespace ExpressionScan {

namespace {

// More parenthesised groups than this in front of a '.' are not looked into.
constexpr int MaxGroups = 8;
constexpr int MaxCallScan = 255;

antlr::RefAST callNodeAt(CompletionHost& host, SourceFileInfo* file, int position, bool directCall)
{
    if (!file)
        return antlr::RefAST();
    const int line = host.lineOf(position, directCall);
    const int column = host.columnOf(position, directCall);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return file->findAstNodeAt(line + 1, column + 1, false);
}

bool isBlank(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

} // namespace

bool findCallNameStart(CompletionHost& host, int position, int* start, SourceFileInfo* file, bool directCall)
{
    const int match = host.braceMatch(position, directCall);
    if (match < 0)
        return false;
    antlr::RefAST node = callNodeAt(host, file, match, directCall);
    if (!node)
        return false;
    if (!start)
        return true;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr::RefAST name = node->getFirstChild();
    if (name && name->getType() == JavaTokenTypes::DOT && name->getFirstChild())
        name = name->getFirstChild()->getNextSibling();
    TNode* t = asTNode(name);
    if (!t)
        return false;
    *start = host.positionOf(t->getLine() - 1, t->getColumn() - 1, directCall);
    return true;
}

int findExpressionStart(CompletionHost& host, bool& callSuffix, int& indexDepth, SourceFileInfo* file, bool memberRequest,
                        int position, bool directCall)
{
    callSuffix = false;
    indexDepth = 0;
    int result = -1;
    int groups = 0;
    if (!memberRequest || position <= 0)
        return -1;
    // The scan looks at the character in front of the position (the '.' or the word typed).
    int p = position - 1;
    while (p >= 0 && isBlank(host.charAt(p, directCall)))
        --p;
    while (p >= 0) {
        const int ch = host.charAt(p, directCall);
        if (ch != ')' && ch != ']')
            return result;
        const int match = host.braceMatch(p, directCall);
        if (match < 0)
            return result;
        int from;
        if (ch == ')') {
            int nameStart = -1;
            if (findCallNameStart(host, match, &nameStart, file, directCall))
                callSuffix = true;
            if (antlr::RefAST node = callNodeAt(host, file, p, directCall)) {
                const int t = node->getType();
                if (t == JavaTokenTypes::TYPECAST || t == JavaTokenTypes::ASSIGN || t == JavaTokenTypes::PLUS_ASSIGN
                    || t == JavaTokenTypes::LITERAL_new) {
                    callSuffix = false;
                    return p;
                }
            }
            if (callSuffix)
                return nameStart;
            if (++groups > MaxGroups)
                return p + 1;
            // A group that is no call: its own last character comes next.
            from = p - 1;
        } else {
            ++indexDepth;
            from = match - 1;
        }
        while (from >= 0 && isBlank(host.charAt(from, directCall)))
            --from;
        result = from + 1;
        p = from;
    }
    return result;
}

int findCallOpenParen(CompletionHost& host, int position, bool directCall)
{
    int depth = 0;
    int count = 0;
    for (int p = position - 1; p >= 0; --p, ++count) {
        if (count > MaxCallScan)
            return -1;
        const int ch = host.charAt(p, directCall);
        if (ch == ')') {
            --depth;
        } else if (ch == '(') {
            if (depth == 0)
                return p;
            ++depth;
        } else if (ch == ';' || ch == '{' || ch == '}') {
            return -1;
        }
    }
    return -1;
}

} // namespace ExpressionScan
