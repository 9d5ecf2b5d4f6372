#pragma once

// The source text operations of the member refactorings (extract interface, extract superclass
// and the member copier): a member's declaration range, its text with its comments, a deletion
// widened to the comma of a list, and a change's old text. Places passed in count from 1 as
// the code model gives them; changes count from 0. Comments, operators and identifiers are
// told apart by the Java lexer's styles of the edit text.

#include "refactor/AstQueries.h"

#include <QByteArray>

#include <vector>

class CommonInfo;
class EditText;
class FieldInfo;
class TextChange;

struct DeclarationRange
{
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    bool isEmpty() const { return startLine == 0 && startColumn == 0 && endLine == 0 && endColumn == 0; }
};

namespace JavaStyle {
enum : int { BlockComment = 1, LineComment = 2, DocComment = 3, Operator = 10, Identifier = 11, LineDocComment = 15 };
bool isComment(int style);
} // namespace JavaStyle

// Moves the change's start back to a ',' operator after (line, column) (from 1), and with
// toNextIdentifier its end forward to the next identifier; then captures the old text.
void widenToSeparators(int line, int column, TextChange* change, const EditText& text, bool toNextIdentifier);
// The change's old text: the text between its start and end.
void captureRangeText(const EditText& text, TextChange* change);
void setOldText(TextChange* change, const QByteArray& text);

// The range of a member's declaration (from 1, the end after the last character). Without
// fromTree: the recorded range of a method, a class or a field declaration of its own. With
// fromTree, for a field: from the start of the declaration that carries it to the end of its
// own declarator (initializer or name). All zero when no rule applies.
bool getMemberDeclarationRange(CommonInfo* member, bool fromTree, DeclarationRange* out);

// Appends the text of the range widened over the comments and blanks around it (whole lines
// when the member stands on lines of its own) to text, and to alsoAppendTo when given; leading
// blank lines dropped. The widened start goes to newStartLine/newStartColumn (from 0). False
// when nothing was read.
bool extractMemberText(const EditText& text, QByteArray& out, int startLine, int startColumn, int endLine, int endColumn, int* newStartLine,
                       int* newStartColumn, QByteArray* alsoAppendTo = nullptr);
// The widened range of extractMemberText as byte positions: [start, end) and whether the end
// stopped at a line end.
struct WidenedRange
{
    int start = 0;
    int end = 0;
    bool endsAtLineEnd = false;
};
WidenedRange widenMemberRange(const EditText& text, int start, int end);

// Drops the blank lines at the text's start (each with one line-end character at a time).
void dropLeadingBlankLines(QByteArray& text);

// The first character that is not a blank, tab, CR or LF; -1 when there is none.
int findFirstNotBlank(const QByteArray& text);

// The declarators of one field declaration ("int[] a = {1}, b, c[];"), as byte positions of
// its text: where the declaration starts, where its modifiers and type end (before the blanks
// in front of the first name), and each declarator from its name to the end of its own text
// (C-style dimensions and initializer included, the separator and blanks after it not).
struct FieldDeclarators
{
    struct Declarator
    {
        FieldInfo* field = nullptr;
        int nameStart = 0;
        int end = 0;
    };
    int start = 0;
    int typeEnd = 0;
    std::vector<Declarator> declarators;
    // The declarator of a field; -1 when the field is none of them.
    int indexOf(const CommonInfo* field) const;
};
// False when the field has no declaration node or its text is not as the tree says.
bool findFieldDeclarators(const EditText& text, const CommonInfo* field, FieldDeclarators& out);

// The syntax node of a declaration in the model (null when it has none).
antlr::RefAST declarationNodeOf(const CommonInfo* member);
// The places of a node's subtree: the first own token or recorded start, the last end.
AstRange subtreeExtent(const antlr::RefAST& node);
