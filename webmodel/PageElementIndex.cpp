#include "webmodel/PageElementIndex.h"

#include "webmodel/HtmlTagTables.h"

#include "parsers/java/JavaToken.h"
#include "parsers/java/TNode.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool endsWith(const std::string& text, const char* tail)
{
    const size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

bool startsBefore(const PageElement& e, int line, int column)
{
    return e.line < line || (e.line == line && e.column < column);
}

// The entries of tagsByLine from the last whose line is not after `line`, backwards.
template <typename Visit>
void walkBackFrom(const PageKeyIndex<int>& byLine, int line, Visit visit)
{
    auto it = byLine.upper_bound(line);
    while (it != byLine.begin()) {
        --it;
        if (!visit(it->second))
            return;
    }
}

} // namespace

std::string& PageElementIndex::toLowerInPlace(std::string& text)
{
    // ASCII letters only: the other bytes of UTF-8 text are parts of longer characters.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string PageElementIndex::tagNameOf(const std::string& text)
{
    size_t i = 1;
    while (i < text.size() && text[i] != ' ' && text[i] != '>' && text[i] != '/' && text[i] != '\r' && text[i] != '\n'
           && text[i] != '\t')
        ++i;
    return text.size() > 1 ? text.substr(1, i - 1) : std::string();
}

std::string PageElementIndex::endTagNameOf(const std::string& text)
{
    size_t i = 2;
    while (i < text.size() && text[i] != ' ' && text[i] != '>' && text[i] != '\r' && text[i] != '\n' && text[i] != '\t')
        ++i;
    return text.size() > 2 ? text.substr(2, i - 2) : std::string();
}

void PageElementIndex::reserveForPage(const std::string& text)
{
    // Every element starts at a '<'.
    size_t count = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)))); ++p)
        ++count;
    items.reserve(count);
    jspTexts.reserve(count);
    byLine.reserve(count);
    byPlace.reserve(count);
}

void PageElementIndex::fillByName(const IdsOfName& ids, PageKeyIndex<std::string>& map)
{
    map.clear();
    size_t total = 0;
    for (const auto& entry : ids)
        total += entry.second.size();
    map.reserve(total);
    std::vector<const IdsOfName::value_type*> names;
    names.reserve(ids.size());
    for (const auto& entry : ids)
        names.push_back(&entry);
    std::sort(names.begin(), names.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : names)
        for (int id : entry->second)
            map.add(entry->first, id);
}

int PageElementIndex::addElement(PageElement&& element)
{
    const int id = int(items.size());
    // Tags come in page order, each parse's own: the table by line is put in order once both
    // parses have filled it (an element out of order goes after the elements of its line).
    byLine.add(element.line, id);
    byPlace.add(PagePlace(element.line, element.column), id);
    if (element.isOpen())
        openOfLowerName[element.lowerName].push_back(id);
    if (namesInLowerCase && element.name != element.lowerName) {
        // The first name with a capital: from now on the lower-case names have their own table,
        // which starts as a copy of the one by name (all its names were in lower case).
        namesInLowerCase = false;
        idsOfLowerName = idsOfName;
    }
    idsOfName[element.name].push_back(id);
    if (!namesInLowerCase)
        idsOfLowerName[element.lowerName].push_back(id);
    if (!element.name.empty() && element.name[0] == '%')
        jspNames.push_back(element.name);
    jspTexts.push_back(element.text.size() > 1 && element.text[1] == '%');
    items.push_back(std::move(element));
    return id;
}

void PageElementIndex::buildHtmlTagNode(const antlr::RefToken& tag)
{
    recordTag(tag);
}

int PageElementIndex::recordTag(const antlr::RefToken& tag)
{
    if (!tag)
        return -1;
    // The token's text is read in place: only a start tag's element keeps a copy.
    std::string copy;
    const std::string& text = tokenTextInPlace(*tag, copy);
    if (text.compare(0, 3, "<![") == 0)
        return -1;
    if (text.compare(0, 2, "</") == 0) {
        closeByEndTag(text, tag->getLine(), tag->getColumn());
        return -1;
    }
    PageElement e;
    e.text = text;
    e.line = tag->getLine();
    e.column = tag->getColumn();
    e.name = tagNameOf(text);
    e.lowerName = e.name;
    toLowerInPlace(e.lowerName);
    const std::string& rule = endTagRule(e.lowerName);
    if (rule == "O") {
        e.endLine = 0;
        e.endColumn = 0;
    } else if (endsWith(text, "/>") || (!e.name.empty() && e.name[0] == '!') || rule == "F") {
        e.endLine = e.line;
        e.endColumn = e.column;
    }
    return addElement(std::move(e));
}

void PageElementIndex::handleHtmlEndTag(const antlr::RefToken& endTag)
{
    if (!endTag)
        return;
    std::string copy;
    closeByEndTag(tokenTextInPlace(*endTag, copy), endTag->getLine(), endTag->getColumn());
}

void PageElementIndex::closeByEndTag(const std::string& text, int line, int column)
{
    std::string name = endTagNameOf(text);
    toLowerInPlace(name);
    if (endTagRule(name) == "F" || !closeMatchingStartTag(name, line, column, int(text.size())))
        unmatched.push_back({text, line, column});
}

bool PageElementIndex::closeMatchingStartTag(const std::string& name, int line, int column, int length)
{
    std::string lower = name;
    toLowerInPlace(lower);
    // From the last open element of the name back to its first: within one parse the last one
    // starts before the end tag; only a JSP page's elements, recorded before its tags, may not.
    const auto found = openOfLowerName.find(lower);
    if (found == openOfLowerName.end())
        return false;
    std::vector<int>& open = found->second;
    for (auto it = open.end(); it != open.begin();) {
        --it;
        PageElement& e = items[size_t(*it)];
        if (!startsBefore(e, line, column))
            continue;
        e.endLine = line;
        e.endColumn = column;
        e.endTagLength = length;
        byEndPlace.add(PagePlace(line, column), *it);
        open.erase(it);
        return true;
    }
    return false;
}

antlr::RefAST PageElementIndex::registerOpener(const antlr::RefToken& opener)
{
    PageElement e;
    e.text = opener->getText();
    e.line = opener->getLine();
    e.column = opener->getColumn();
    e.jsp = true;
    e.name = tagNameOf(e.text);
    e.lowerName = e.name;
    toLowerInPlace(e.lowerName);
    const int id = addElement(std::move(e));
    openJspNames.push_back(items[size_t(id)].name);
    // A scriptlet's statements belong to the page's statement list: its element takes no tree.
    if (items[size_t(id)].text.size() < 3)
        return antlr::nullAST;
    antlr::RefAST node(new TNode);
    node->initialize(opener);
    jspNodes.emplace_back(id, node);
    return node;
}

bool PageElementIndex::closeElement(const std::string& name, int line, int column, JspElementEnd)
{
    return closeMatchingStartTag(name, line, column, 2);
}

PageElementIndex::~PageElementIndex()
{
    releaseJspNodes();
}

void PageElementIndex::releaseJspNodes()
{
    for (auto& [id, node] : jspNodes)
        static_cast<TNode*>(node.get())->detachChildren();
    jspNodes.clear();
}

void PageElementIndex::clearPageElements()
{
    releaseJspNodes();
    *this = PageElementIndex();
}

bool PageElementIndex::contains(const PageElement& outer, const PageElement& inner) const
{
    return outer.endLine > 0
           && (outer.endLine > inner.line || (outer.endLine == inner.line && outer.endColumn >= inner.column));
}

void PageElementIndex::buildTagTree()
{
    for (auto& [id, node] : jspNodes) {
        antlr::RefAST child = node->getFirstChild();
        items[size_t(id)].body = child ? child->getText() : std::string();
    }
    releaseJspNodes();
    byLine.restoreOrder();
    byPlace.restoreOrder();
    byEndPlace.restoreOrder();
    fillByName(idsOfName, byName);
    if (namesInLowerCase)
        byLowerName.clear();
    else
        fillByName(idsOfLowerName, byLowerName);
    roots.clear();
    // Only a tree of an earlier call leaves links in the elements (a page has thousands, and
    // each pass over them costs).
    if (treeBuilt)
        for (PageElement& e : items) {
            e.parent = -1;
            e.children.clear();
        }
    treeBuilt = false;
    if (byLine.empty())
        return;
    treeBuilt = true;
    std::vector<int> stack;
    // The parents first, in the order the children are placed, as (child, parent); then each
    // list of children is made at its size (a list grown child by child takes a block at every
    // doubling).
    std::vector<std::pair<int, int>> placed;
    placed.reserve(items.size());
    auto addUnder = [this, &placed](int parent, int child) {
        items[size_t(child)].parent = parent;
        placed.emplace_back(child, parent);
    };
    for (const auto& [line, id] : byLine) {
        if (jspTexts[size_t(id)])
            continue;
        const PageElement& n = items[size_t(id)];
        if (stack.empty()) {
            addUnder(-1, id);
            stack.push_back(id);
            continue;
        }
        if (contains(items[size_t(stack.back())], n)) {
            addUnder(stack.back(), id);
            stack.push_back(id);
            continue;
        }
        for (;;) {
            if (stack.empty()) {
                addUnder(-1, id);
                stack.push_back(id);
                break;
            }
            const int top = stack.back();
            const int parent = items[size_t(top)].parent;
            if (parent >= 0 && contains(items[size_t(parent)], n)) {
                addUnder(parent, id);
                stack.pop_back();
                stack.push_back(id);
                break;
            }
            stack.pop_back();
        }
    }
    std::vector<int> childCounts(items.size(), 0);
    size_t rootCount = 0;
    for (const auto& [id, parent] : placed) {
        if (parent < 0)
            ++rootCount;
        else
            ++childCounts[size_t(parent)];
    }
    roots.reserve(rootCount);
    for (size_t i = 0; i < items.size(); ++i)
        if (childCounts[i] > 0)
            items[i].children.reserve(size_t(childCounts[i]));
    for (const auto& [id, parent] : placed)
        (parent < 0 ? roots : items[size_t(parent)].children).push_back(id);
}

const PageElement* PageElementIndex::findJspElementAt(int line, int column, bool directivesOnly) const
{
    static const char* const Kinds[] = {"%@", "%=", "%!", "%"};
    const int kinds = directivesOnly ? 1 : 4;
    for (int k = 0; k < kinds; ++k) {
        auto range = byName.equal_range(Kinds[k]);
        for (auto it = range.second; it != range.first;) {
            --it;
            const PageElement& e = items[size_t(it->second)];
            const bool after = e.line < line || (e.line == line && column >= e.column + 2);
            const bool before = e.endLine > line || (e.endLine == line && e.endColumn >= column) || e.endLine < 0;
            if (after && before && e.text.compare(0, 2, "<%") == 0)
                return &e;
        }
    }
    return nullptr;
}

bool PageElementIndex::spanOf(const PageElement& e, const PagePositionOf& positionOf, int64_t& start, int64_t& end) const
{
    start = positionOf(e.line, e.column);
    if (start < 0)
        return false;
    end = start + int64_t(e.text.size());
    // A JSP element's token is its opener: the element reaches to the end of its "%>".
    if (e.jsp && e.endLine > 0) {
        const int64_t close = positionOf(e.endLine, e.endColumn);
        if (close >= 0)
            end = close + 2;
    }
    return true;
}

const PageElement* PageElementIndex::findStartTagAt(int line, int column, const PagePositionOf& positionOf, bool closedSpan) const
{
    // Back from the last element that starts at the place: tags do not overlap, so the walk
    // ends at the first tag that ends before the place; only the few elements after it are
    // converted to positions (a conversion costs the length of the line before the column).
    const int64_t p = positionOf(line, column);
    const PageElement* kept = nullptr;
    for (auto it = byPlace.upper_bound(PagePlace(line, column)); it != byPlace.begin();) {
        --it;
        const PageElement& e = items[size_t(it->second)];
        int64_t s = 0;
        int64_t end = 0;
        if (!spanOf(e, positionOf, s, end))
            continue;
        const bool inside = closedSpan ? s <= p && p <= end : s < p && p < end;
        if (inside) {
            if (!kept || (e.jsp && !kept->jsp))
                kept = &e;
        } else if (end < p && !e.jsp) {
            break;
        }
    }
    return kept;
}

const PageElement* PageElementIndex::findHtmlTagAt(int line, int column, const PagePositionOf& positionOf) const
{
    return findStartTagAt(line, column, positionOf, false);
}

const PageElement* PageElementIndex::getTagAt(int line, int column, const PagePositionOf& positionOf) const
{
    if (findJspElementAt(line, column, false))
        return nullptr;
    return findHtmlTagAt(line, column, positionOf);
}

std::string PageElementIndex::findOpenTagClosingText(int line, int column) const
{
    std::string result;
    walkBackFrom(byLine, line, [&](int id) {
        const PageElement& e = items[size_t(id)];
        if (!startsBefore(e, line, column))
            return true;
        if (e.endLine <= 0 && (endsWith(e.text, ">") || e.jsp)) {
            result = e.text.size() > 1 && e.text[1] == '%' ? std::string("%>") : "</" + e.name + ">";
            return false;
        }
        return true;
    });
    return result;
}

const PageElement* PageElementIndex::findTagForMatch(int line, int column, const PagePositionOf& positionOf) const
{
    const PageElement* kept = findStartTagAt(line, column, positionOf, true);
    // The end tags that start at or before the place on its line, back to the first that ends
    // before it (end tags do not overlap).
    for (auto it = byEndPlace.upper_bound(PagePlace(line, column)); it != byEndPlace.begin();) {
        --it;
        const PageElement& e = items[size_t(it->second)];
        if (e.endLine != line || column > e.endColumn + e.endTagLength)
            break;
        if (!kept || (e.jsp && !kept->jsp))
            kept = &e;
    }
    return kept;
}

std::string PageElementIndex::getTagLabel(const PageElement* e)
{
    if (!e)
        return std::string();
    if (e->jsp)
        return e->text;
    if (e->text.compare(0, 1, "<") != 0)
        return std::string();
    return "<" + e->name + ">";
}

std::string PageElementIndex::getRequiredEndTagName(const PageElement* e) const
{
    if (!e || endsWith(e->text, "/>"))
        return std::string();
    if (!e->name.empty() && e->name[0] == '%')
        return "%";
    const std::string& rule = endTagRule(e->lowerName);
    if (rule == "F" || (rule == "O" && e->endLine == 0))
        return std::string();
    return e->name;
}

PageTextPositions::PageTextPositions(std::string text, int tabWidth)
    : bytes(std::move(text)), tab(tabWidth > 0 ? tabWidth : 8)
{
    lineStarts.push_back(0);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\n' || bytes[i] == '\r')
            lineStarts.push_back(i + 1);
    }
}

int64_t PageTextPositions::positionOf(int line, int column) const
{
    if (line < 1 || size_t(line) > lineStarts.size())
        return -1;
    size_t i = lineStarts[size_t(line - 1)];
    int col = 1;
    while (col < column && i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\t')
            col = ((col - 1) / tab + 1) * tab + 1;
        else if (c < 0x80 || c > 0xBF)
            ++col;
        ++i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80 && static_cast<unsigned char>(bytes[i]) <= 0xBF)
            ++i;
    }
    return int64_t(i);
}

PagePositionOf PageTextPositions::function() const
{
    return [this](int line, int column) { return positionOf(line, column); };
}
