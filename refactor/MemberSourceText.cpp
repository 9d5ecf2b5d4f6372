/*
 * Turns the places of Java members in the syntax tree into ranges of the editor's text, so that a
 * member can be copied or taken out together with its comments and separators. The tree gives the
 * places, while the character styles of the text tell comments from code.
 * getMemberDeclarationRange finds the declaration, and extractMemberText widens a range with
 * widenMemberRange and copies its text. findFieldDeclarators instead splits a declaration such as
 * int a, b; into its names. Tree places count from 1, positions in the text from 0.
 */
#include "refactor/MemberSourceText.h"

#include "refactor/EditText.h"
#include "refactor/TextChange.h"

#include "analysis/TreeNodeHandle.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/FieldInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

using antlr::RefAST;

namespace {

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool insideBlockComment(int style)
{
    return style == JavaStyle::BlockComment || style == JavaStyle::DocComment;
}

int positionOf(const EditText& text, int line, int column)
{
    return text.findColumn(line - 1, column - 1);
}

// The declaration that carries a field's declarator: the node itself when it has a token
// range, else the nearest earlier declarator that has one.
RefAST carryingDeclaration(const RefAST& node)
{
    // A declarator without a token range of its own, such as b in int a, b; takes the nearest
    // earlier sibling that has one. With no such sibling the node itself comes back, so callers
    // still have to test the range.
    TNode* t = asTNode(node);
    if (!t || t->hasTokenRange() || !t->getParent())
        return node;
    RefAST carrier = node;
    for (RefAST c = t->getParent()->getFirstChild(); c && c != node; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::VARIABLE_DEF && asTNode(c)->hasTokenRange())
            carrier = c;
    return carrier;
}

// The position after the last character before end that is neither blank, line end nor
// comment (not before bound).
int backOverBlanks(const EditText& text, int end, int bound)
{
    while (end > bound) {
        const char c = text.charAt(end - 1);
        if (!isBlankOrTab(c) && c != '\r' && c != '\n' && !JavaStyle::isComment(text.styleAt(end - 1)))
            break;
        --end;
    }
    return end;
}

// The end of the text before a separator that ends at end (exclusive): false when the last
// character before it that is no blank or comment is not the separator.
bool beforeSeparator(const EditText& text, int end, int bound, char separator, int& result)
{
    const int at = backOverBlanks(text, end, bound);
    if (at <= bound || text.charAt(at - 1) != separator)
        return false;
    result = backOverBlanks(text, at - 1, bound);
    return true;
}

RefAST identChild(const RefAST& node)
{
    for (RefAST c = node ? node->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::IDENT)
            return c;
    return RefAST();
}

} // namespace

int FieldDeclarators::indexOf(const CommonInfo* field) const
{
    for (size_t i = 0; i < declarators.size(); ++i)
        if (declarators[i].field == field)
            return int(i);
    return -1;
}

bool findFieldDeclarators(const EditText& text, const CommonInfo* field, FieldDeclarators& out)
{
    out = FieldDeclarators{};
    const RefAST node = declarationNodeOf(field);
    if (!node || node->getType() != JavaTokenTypes::VARIABLE_DEF)
        return false;
    const RefAST carrier = carryingDeclaration(node);
    TNode* c = asTNode(carrier);
    if (!c || !c->hasTokenRange())
        return false;
    // A following declarator without a token range belongs to this declaration; one that has its
    // own begins the next declaration.
    for (RefAST d = carrier; d && d->getType() == JavaTokenTypes::VARIABLE_DEF && (d == carrier || !asTNode(d)->hasTokenRange());
         d = d->getNextSibling()) {
        TNode* name = asTNode(identChild(d));
        if (!name || name->getLine() <= 0)
            return false;
        out.declarators.push_back({dynamic_cast<FieldInfo*>(TreeNodeHandle::codeUnitOf(asTNode(d))),
                                   positionOf(text, name->getLine(), name->getColumn()), 0});
    }
    const AstPosition start = nodeStart(carrier), end = nodeEnd(carrier);
    out.start = positionOf(text, start.line, start.column);
    const int declarationEnd = positionOf(text, end.line, end.column);
    // In int a , b; with int at 0, a is at 4, the comma at 6 and b at 8. Going back from 8 passes
    // the comma and the blank at 5, so a ends at 5; going back from 10 passes the semicolon, so b
    // ends at 9. typeEnd is 3.
    auto& list = out.declarators;
    // Each declarator ends before the comma in front of the next name; the last before the
    // semicolon that closes the declaration.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (!beforeSeparator(text, list[i + 1].nameStart, list[i].nameStart, ',', list[i].end))
            return false;
    if (!beforeSeparator(text, declarationEnd, list.back().nameStart, ';', list.back().end))
        list.back().end = backOverBlanks(text, declarationEnd, list.back().nameStart);
    out.typeEnd = backOverBlanks(text, list.front().nameStart, out.start);
    return out.typeEnd > out.start && list.back().end > list.back().nameStart && out.indexOf(field) >= 0;
}

bool JavaStyle::isComment(int style)
{
    return style == BlockComment || style == LineComment || style == DocComment || style == LineDocComment;
}

void setOldText(TextChange* change, const QByteArray& text)
{
    change->oldText = text;
}

void captureRangeText(const EditText& text, TextChange* change)
{
    const int start = text.findColumn(change->startLine, change->startColumn);
    const int end = change->hasEnd() ? text.findColumn(change->endLine, change->endColumn) : start;
    setOldText(change, text.textRange(start, end));
}

void widenToSeparators(int line, int column, TextChange* change, const EditText& text, bool toNextIdentifier)
{
    const int bound = positionOf(text, line, column);
    // line and column count from 1, the change from 0. The nearest comma before the change becomes
    // its start; the style test passes over commas in comments and strings. With no comma after
    // bound the start stays.
    for (int i = text.findColumn(change->startLine, change->startColumn); bound < i; --i) {
        if (text.charAt(i) == ',' && text.styleAt(i) == JavaStyle::Operator) {
            change->startLine = text.lineFromPosition(i);
            change->startColumn = text.column(i);
            break;
        }
    }
    if (toNextIdentifier && change->hasEnd()) {
        int i = text.findColumn(change->endLine, change->endColumn);
        while (i < text.length() && text.styleAt(i) != JavaStyle::Identifier)
            ++i;
        change->endLine = text.lineFromPosition(i);
        change->endColumn = text.column(i);
    }
    captureRangeText(text, change);
}

RefAST declarationNodeOf(const CommonInfo* member)
{
    auto* handle = member ? dynamic_cast<TreeNodeHandle*>(member->getDeclarationNode().get()) : nullptr;
    return handle ? handle->getNode() : RefAST();
}

AstRange subtreeExtent(const RefAST& node)
{
    return node ? AstRange{subtreeStart(node), subtreeEnd(node)} : AstRange{};
}

bool getMemberDeclarationRange(CommonInfo* member, bool fromTree, DeclarationRange* out)
{
    *out = DeclarationRange{};
    if (!member)
        return false;
    if (!fromTree) {
        int sl = 0, sc = 0, el = 0, ec = 0;
        if (member->getAstStart(sl, sc) && member->getAstEnd(el, ec)) {
            *out = {sl, sc, el, ec};
            return true;
        }
    }
    if (!fromTree || !dynamic_cast<FieldInfo*>(member))
        return false;
    const RefAST node = declarationNodeOf(member);
    if (!node)
        return false;
    // A later declarator starts at its carrier, so the range of b in int a, b = 2; runs from int
    // to the 2 and has a inside it.
    const AstPosition start = nodeStart(carryingDeclaration(node));
    // The declarator: the name and what follows it (dimensions, initializer).
    AstPosition end;
    bool afterType = false;
    for (RefAST c = node->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getType() == JavaTokenTypes::TYPE) {
            afterType = true;
            continue;
        }
        if (afterType)
            end = std::max(end, subtreeEnd(c));
    }
    if (start.line == 0 || end.line == 0)
        return false;
    *out = {start.line, start.column, end.line, end.column};
    return true;
}

WidenedRange widenMemberRange(const EditText& text, int start, int end)
{
    // With a line end at 0, int a; at 3-9, a comment at 10-14 and a line end at 14, the result is
    // 0-14: the line end in front comes along and the one behind stays, so a removal takes out one
    // line.
    WidenedRange range{start, end, false};
    const int length = text.length();
    // Forwards over blanks and comments, up to the line end after them.
    while (range.end < length) {
        const char c = text.charAt(range.end);
        const int style = text.styleAt(range.end);
        if ((c == '\r' || c == '\n') && !insideBlockComment(style)) {
            range.endsAtLineEnd = true;
            break;
        }
        if (!isBlankOrTab(c) && !JavaStyle::isComment(style))
            break;
        ++range.end;
    }
    // Backwards over blanks, line ends and comments: whole lines when a line end is passed.
    const bool crOnly = text.eolMode() == EditText::Cr;
    // Blanks and comments are passed, but start moves only at a line end. A comment behind the
    // previous member on its line therefore stays with that member, while comments on lines of
    // their own above this one come along.
    for (int i = start - 1; i >= 0; --i) {
        const char c = text.charAt(i);
        const int style = text.styleAt(i);
        if (!isBlankOrTab(c) && c != '\r' && c != '\n' && !JavaStyle::isComment(style))
            break;
        // In CR LF text the LF stands for the pair. Line ends inside a block comment do not count,
        // so the range cannot begin in the middle of one.
        const bool lineEnd = (c == '\n' || (c == '\r' && crOnly)) && !insideBlockComment(style);
        if (!lineEnd)
            continue;
        // The line end in front is taken in place of the one behind; without one behind, the range
        // begins after the line end in front.
        if (range.endsAtLineEnd)
            range.start = (c == '\n' && i > 0 && text.charAt(i - 1) == '\r') ? i - 1 : i;
        else
            range.start = i + 1;
    }
    return range;
}

void dropLeadingBlankLines(QByteArray& text)
{
    // CR LF takes two rounds: the CR is removed first, then the LF as an empty line. The
    // indentation of the first line with text stays, and so does a blank text without a line end.
    for (;;) {
        int lineEnd = 0;
        while (lineEnd < text.size() && text.at(lineEnd) != '\r' && text.at(lineEnd) != '\n')
            ++lineEnd;
        if (lineEnd >= text.size() || findFirstNotBlank(text.left(lineEnd)) >= 0)
            return;
        text.remove(0, lineEnd + 1);
    }
}

int findFirstNotBlank(const QByteArray& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return i;
    }
    return -1;
}

bool extractMemberText(const EditText& text, QByteArray& out, int startLine, int startColumn, int endLine, int endColumn, int* newStartLine,
                       int* newStartColumn, QByteArray* alsoAppendTo)
{
    // Input places count from 1, the new start from 0. The new start is that of the widened range,
    // before blank lines are dropped, and is set even when the result is false. out is appended
    // to, without the line end behind the member.
    const WidenedRange range = widenMemberRange(text, positionOf(text, startLine, startColumn), positionOf(text, endLine, endColumn));
    if (newStartLine)
        *newStartLine = text.lineFromPosition(range.start);
    if (newStartColumn)
        *newStartColumn = text.column(range.start);
    if (range.end <= range.start)
        return false;
    QByteArray piece = text.textRange(range.start, range.end);
    if (piece.isEmpty())
        return false;
    dropLeadingBlankLines(piece);
    out += piece;
    if (alsoAppendTo)
        alsoAppendTo->append(piece);
    return true;
}
