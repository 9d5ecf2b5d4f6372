/*
 * Keeps an entry for each registered opener, in order of registration, and later gives it an end
 * place and kind when a matching close arrives. The entry shares its node with the caller, so a
 * tree the parser hangs below that node afterwards shows up in the dump.
 */
#include "parsers/jsp/RecordingJspElementIndex.h"

#include "parsers/java/JavaTreeDump.h"
#include "parsers/java/TNode.h"

#include <cctype>

antlr::RefAST RecordingJspElementIndex::registerOpener(const antlr::RefToken& opener)
{
    Element element;
    // Drops the leading character: "<%=" is kept as "%=", a plain "<%" as "%".
    element.name = opener->getText().substr(1);
    element.line = opener->getLine();
    element.column = opener->getColumn();
    element.node = antlr::RefAST(new TNode);
    element.node->initialize(opener);
    recorded.push_back(element);
    openNames.push_back(element.name);
    return element.node;
}

bool RecordingJspElementIndex::closeElement(const std::string& name, int line, int column, JspElementEnd kind)
{
    std::string lower = name;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Searches from the newest entry back: with "%=" open at 3:5 and 7:1, a close at 7:9 ends the
    // second, and the next close ends the first.
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) {
        bool before = it->line < line || (it->line == line && it->column < column);
        if (it->name == lower && before && it->end == JspElementEnd::None) {
            it->endLine = line;
            it->endColumn = column;
            it->end = kind;
            return true;
        }
    }
    return false;
}

std::string RecordingJspElementIndex::dump() const
{
    std::string out;
    for (const Element& e : recorded) {
        out += e.name + " " + std::to_string(e.line) + ":" + std::to_string(e.column) + "-"
               + std::to_string(e.endLine) + ":" + std::to_string(e.endColumn) + " "
               + std::to_string(int(e.end));
        antlr::RefAST child = e.node->getFirstChild();
        // A dash marks an element whose node got no child.
        out += " " + (child ? javaTokenSymbol(child->getType()) : std::string("-")) + "\n";
    }
    return out;
}

const char* RecordingJspElementIndex::kindWord(const std::string& name)
{
    if (name == "%!")
        return "declaration";
    if (name == "%=")
        return "expression";
    if (name == "%@")
        return "directive";
    return "scriptlet";
}
