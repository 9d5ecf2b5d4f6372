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

// What the call node at a position says. It is read under the model lock and keeps no node:
// a node's reference count is not atomic and may change only while the lock guards it.
struct CallNodeFacts
{
    bool found = false;
    int type = 0;
    int nameLine = 0;    // where the called name starts, from 1 (0: no name)
    int nameColumn = 0;
};

CallNodeFacts callNodeAt(CompletionHost& host, SourceFileInfo* file, int position, bool directCall)
{
    CallNodeFacts facts;
    if (!file)
        return facts;
    // The positions come from the editor before the lock is taken.
    const int line = host.lineOf(position, directCall);
    const int column = host.columnOf(position, directCall);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr::RefAST node = file->findAstNodeAt(line + 1, column + 1, false);
    if (!node)
        return facts;
    facts.found = true;
    facts.type = node->getType();
    antlr::RefAST name = node->getFirstChild();
    if (name && name->getType() == JavaTokenTypes::DOT && name->getFirstChild())
        name = name->getFirstChild()->getNextSibling();
    if (const TNode* t = asTNode(name)) {
        facts.nameLine = t->getLine();
        facts.nameColumn = t->getColumn();
    }
    return facts;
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
    const CallNodeFacts call = callNodeAt(host, file, match, directCall);
    if (!call.found)
        return false;
    if (!start)
        return true;
    if (call.nameLine == 0)
        return false;
    *start = host.positionOf(call.nameLine - 1, call.nameColumn - 1, directCall);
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
            if (const CallNodeFacts call = callNodeAt(host, file, p, directCall); call.found) {
                const int t = call.type;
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
