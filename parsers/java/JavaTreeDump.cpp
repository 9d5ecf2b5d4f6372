/*
 * Renders syntax trees, error records and single tokens as plain text. A tree dump walks the
 * sibling list of its first node and writes one line per node, with brackets around each node that
 * has children; the symbol function passed in turns type numbers into names, so other vocabularies
 * can share the walk. Everything is appended to one output string, and positions and quoted text
 * go through the same helpers in all three kinds of dump.
 */
#include "parsers/java/JavaTreeDump.h"

#include "parsers/java/JavaToken.h"
#include "parsers/java/TNode.h"

#include <algorithm>
#include <vector>

namespace {

// Symbols of the token types, for dumps (the parser's display names quote keywords and
// punctuation, which reads badly in a tree).
const char* const tokenSymbols[] = {
    "<0>",
    "EOF",
    "<2>",
    "NULL_TREE_LOOKAHEAD",
    "BLOCK",
    "MODIFIERS",
    "OBJBLOCK",
    "SLIST",
    "CTOR_DEF",
    "METHOD_DEF",
    "VARIABLE_DEF",
    "INSTANCE_INIT",
    "STATIC_INIT",
    "TYPE",
    "CLASS_DEF",
    "INTERFACE_DEF",
    "PACKAGE_DEF",
    "ARRAY_DECLARATOR",
    "EXTENDS_CLAUSE",
    "IMPLEMENTS_CLAUSE",
    "PARAMETERS",
    "PARAMETER_DEF",
    "LABELED_STAT",
    "LABEL_IDENT",
    "TYPECAST",
    "INDEX_OP",
    "POST_INC",
    "POST_DEC",
    "METHOD_CALL",
    "EXPR",
    "SPLIT_ERROR_EXPR",
    "ARRAY_INIT",
    "IMPORT",
    "UNARY_MINUS",
    "UNARY_PLUS",
    "CASE_GROUP",
    "CASE_ERROR",
    "ELIST",
    "MISSING_ERROR_EXPR",
    "FOR_INIT",
    "FOR_CONDITION",
    "FOR_ITERATOR",
    "EMPTY_STAT",
    "LITERAL_final",
    "LITERAL_abstract",
    "LITERAL_strictfp",
    "SUPER_CTOR_CALL",
    "CTOR_CALL",
    "VARIABLE_PARAMETER_DEF",
    "STATIC_IMPORT",
    "ENUM_DEF",
    "ENUM_CONSTANT_DEF",
    "FOR_EACH_CLAUSE",
    "ANNOTATION_DEF",
    "ANNOTATIONS",
    "ANNOTATION",
    "ANNOTATION_MEMBER_VALUE_PAIR",
    "ANNOTATION_FIELD_DEF",
    "ANNOTATION_ARRAY_INIT",
    "TYPE_ARGUMENTS",
    "TYPE_ARGUMENT",
    "TYPE_PARAMETERS",
    "TYPE_PARAMETER",
    "WILDCARD_TYPE",
    "TYPE_UPPER_BOUNDS",
    "TYPE_LOWER_BOUNDS",
    "ERROR_TOKEN",
    "LITERAL_package",
    "IDENT",
    "DOT",
    "STAR",
    "SEMI",
    "LITERAL_import",
    "LITERAL_static",
    "AT",
    "LBRACK",
    "RBRACK",
    "QUESTION",
    "LITERAL_extends",
    "LITERAL_super",
    "LT_",
    "COMMA",
    "GT",
    "SR",
    "BSR",
    "LITERAL_void",
    "LITERAL_boolean",
    "LITERAL_byte",
    "LITERAL_char",
    "LITERAL_short",
    "LITERAL_int",
    "LITERAL_float",
    "LITERAL_long",
    "LITERAL_double",
    "LITERAL_private",
    "LITERAL_public",
    "LITERAL_protected",
    "LITERAL_transient",
    "LITERAL_native",
    "LITERAL_threadsafe",
    "LITERAL_synchronized",
    "LITERAL_volatile",
    "LPAREN",
    "RPAREN",
    "ASSIGN",
    "LCURLY",
    "RCURLY",
    "LITERAL_class",
    "LITERAL_interface",
    "LITERAL_enum",
    "BAND",
    "LITERAL_default",
    "LITERAL_implements",
    "LITERAL_this",
    "LITERAL_throws",
    "TRIPLE_DOT",
    "COLON",
    "LITERAL_if",
    "LITERAL_else",
    "LITERAL_while",
    "LITERAL_do",
    "LITERAL_break",
    "LITERAL_continue",
    "LITERAL_return",
    "LITERAL_switch",
    "LITERAL_throw",
    "LITERAL_assert",
    "LITERAL_for",
    "LITERAL_case",
    "LITERAL_try",
    "LITERAL_finally",
    "LITERAL_catch",
    "PLUS_ASSIGN",
    "MINUS_ASSIGN",
    "STAR_ASSIGN",
    "DIV_ASSIGN",
    "MOD_ASSIGN",
    "SR_ASSIGN",
    "BSR_ASSIGN",
    "SL_ASSIGN",
    "BAND_ASSIGN",
    "BXOR_ASSIGN",
    "BOR_ASSIGN",
    "LOR",
    "LAND",
    "BOR",
    "BXOR",
    "NOT_EQUAL",
    "EQUAL",
    "LE",
    "GE",
    "SL",
    "PLUS",
    "MINUS",
    "DIV",
    "MOD",
    "LITERAL_instanceof",
    "INC",
    "DEC",
    "BNOT",
    "LNOT",
    "LITERAL_new",
    "LITERAL_true",
    "LITERAL_false",
    "LITERAL_null",
    "NUM_INT",
    "CHAR_LITERAL",
    "STRING_LITERAL",
    "NUM_FLOAT",
    "NUM_LONG",
    "NUM_DOUBLE",
    "WS",
    "SL_COMMENT",
    "ML_COMMENT",
    "ESC",
    "HEX_DIGIT",
    "VOCAB",
    "EXPONENT",
    "FLOAT_SUFFIX"
};

} // namespace

// The token is dereferenced unchecked, so callers must rule out a null one first, as
// dumpJavaErrors does.
void appendTokenPosition(std::string& out, const antlr::RefToken& token)
{
    appendPosition(out, token->getLine(), token->getColumn());
}

void appendPosition(std::string& out, int line, int column)
{
    out += std::to_string(line);
    out += ':';
    out += std::to_string(column);
}

// Escaping line breaks keeps each dumped item on one line, and escaping quotes and backslashes
// keeps the closing quote unambiguous. The text a"b followed by a newline comes out as "a\"b\n",
// with the newline as two characters. A tab stays raw unless the caller asks for Escaped.
void appendQuotedDumpText(std::string& out, const std::string& text, TabInDump tabs)
{
    out += '"';
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t' && tabs == TabInDump::Escaped) {
            out += "\\t";
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
    }
    out += '"';
}

namespace {

// Writes symbol, text and range without a line end, which the caller adds. An identifier foo may
// give IDENT "foo" [3:5..3:8].
void appendNode(std::string& out, const antlr::RefAST& node, TokenSymbol symbolOf, TabInDump tabs)
{
    const std::string symbol = symbolOf(node->getType());
    out += symbol;
    const std::string text = node->getText();
    // Imaginary nodes whose text is just their symbol, such as a BLOCK with text BLOCK, print it
    // once and unquoted.
    if (text != symbol) {
        out += ' ';
        appendQuotedDumpText(out, text, tabs);
    }
    if (TNode* t = asTNode(node)) {
        if (t->hasRangeStart() || t->hasRangeEnd()) {
            out += " [";
            if (t->hasRangeStart())
                appendPosition(out, t->getStartLine(), t->getStartColumn());
            out += "..";
            // The empty mark is tested before the end position, so it wins when both hold. With a
            // start alone the range reads [3:5..], the missing side left blank.
            if (t->isRangeEndEmpty())
                out += "empty";
            else if (t->hasRangeEnd())
                appendPosition(out, t->getEndLine(), t->getEndColumn());
            out += ']';
        }
    }
}

// Nodes deeper than this share its indentation: the parentheses still show the nesting, and the
// dump of a tree as deep as a long generated chain stays proportional to its node count.
constexpr size_t MaxDumpIndentLevel = 100;

void appendIndent(std::string& out, size_t depth)
{
    // Two spaces per level: depth 3 gives 6 spaces, and any depth from 100 up gives 200.
    out.append(std::min(depth, MaxDumpIndentLevel) * 2, ' ');
}

// Dumps one tree without recursion: `open` holds, for each node whose children are being dumped,
// the next child to dump.
void dumpNode(std::string& out, const antlr::RefAST& root, TokenSymbol symbolOf, TabInDump tabs)
{
    // The size of this stack is also the depth of the node being written. An EXPR over a single
    // identifier a gives the lines (EXPR, then IDENT "a" indented by two, then a closing bracket.
    std::vector<antlr::RefAST> open;
    auto visit = [&](const antlr::RefAST& node) {
        appendIndent(out, open.size());
        antlr::RefAST child = node->getFirstChild();
        // A leaf gets no brackets and pushes nothing, so no closing line follows for it.
        if (!child) {
            appendNode(out, node, symbolOf, tabs);
            out += '\n';
            return;
        }
        out += '(';
        appendNode(out, node, symbolOf, tabs);
        out += '\n';
        open.push_back(child);
    };
    // Only the root's children are followed from here; its siblings are left to dumpTree.
    visit(root);
    while (!open.empty()) {
        // A counted copy, not a reference into the stack: the slot is overwritten below, and the
        // push in visit may move the storage.
        antlr::RefAST node = open.back();
        if (!node) {
            // A null entry means the last child is done. Popping before indenting brings the size
            // back to the parent's depth, so the closing bracket lines up with its opening one.
            open.pop_back();
            appendIndent(out, open.size());
            out += ")\n";
            continue;
        }
        // Must come before visit, which may push the node's first child and so make a different
        // entry the back.
        open.back() = node->getNextSibling();
        visit(node);
    }
}

} // namespace

std::string javaTokenSymbol(int type)
{
    // The type is used directly as the table index, so the table's order must follow the token
    // numbering. Types outside it, such as the two JSP end types, print as numbers: 179 gives
    // <179>.
    if (type >= 0 && type <= 178)
        return tokenSymbols[type];
    return "<" + std::to_string(type) + ">";
}

std::string dumpTree(const antlr::RefAST& first, TokenSymbol symbolOf, TabInDump tabs)
{
    std::string out;
    // A null first node gives an empty string.
    for (antlr::RefAST n = first; n; n = n->getNextSibling())
        dumpNode(out, n, symbolOf, tabs);
    return out;
}

std::string dumpJavaTree(const antlr::RefAST& first)
{
    return dumpTree(first, javaTokenSymbol, TabInDump::Kept);
}

// One line per record in list order, for example "error 3:5 @42: message". A record without a
// token leaves out position and offset and reads "error : message"; a token that keeps no offset
// shows @-1.
std::string dumpJavaErrors(const std::vector<ParseErrorRecord>& errors)
{
    std::string out;
    for (const ParseErrorRecord& e : errors) {
        out += "error ";
        if (e.token) {
            appendTokenPosition(out, e.token);
            out += " @" + std::to_string(tokenOffset(e.token));
        }
        out += ": " + e.message + "\n";
    }
    return out;
}

// Gives, for example, IDENT "foo" 3:5 @42 with no line end. Unlike in a tree node, the text is
// written even when it equals the symbol. The token must not be null.
std::string dumpJavaToken(const antlr::RefToken& token)
{
    std::string out = javaTokenSymbol(token->getType());
    out += ' ';
    appendQuotedDumpText(out, token->getText(), TabInDump::Kept);
    out += ' ';
    appendTokenPosition(out, token);
    out += " @" + std::to_string(tokenOffset(token));
    return out;
}
