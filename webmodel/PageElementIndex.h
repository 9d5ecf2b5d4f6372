#pragma once

// The tags and JSP elements of one parsed HTML or JSP page, by line, by name and by kind, with
// the end tags that closed nothing and the tree of tags by nesting.
//
// The HTML parser and the JSP parser fill an index while they read the page (through the
// HtmlTagIndex and JspElementIndex roles); the page's source object then publishes it as an
// immutable snapshot (PageElementsRef). A reader holds its snapshot for as long as it needs it:
// a later parse publishes a new one and never changes a published index. Elements are plain
// values addressed by their number in elements().

#include "parsers/jsp/JspElementIndex.h"
#include "parsers/web/HtmlTagIndex.h"
#include "webmodel/PageKeyIndex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A line and a column of a page (both from 1), ordered as in the text.
using PagePlace = std::pair<int, int>;

// One start tag, "<!" construct or JSP element of a page.
struct PageElement
{
    std::string text;      // the tag's source from "<" to ">"; a JSP element's opener ("<%", "<%=", ...)
    std::string name;      // cut from the text: "div", "!DOCTYPE", "%=", "jsp:useBean"
    std::string lowerName;
    int line = 0;          // of the token, from 1
    int column = 0;        // characters from 1, tabs expanded
    bool jsp = false;      // a JSP element
    // Where the element ends: the tag itself (line, column) for an empty or self-closing tag;
    // 0:0 for an open tag whose end tag may be left out; -1:-1 for an open tag that needs an end
    // tag; else the line and column of the end tag (or of a JSP element's "%>").
    int endLine = -1;
    int endColumn = -1;
    int endTagLength = 0;  // the length of the closing end tag's text
    std::string body;      // JSP element: the text of the block's first tree node (a directive's text)
    int parent = -1;       // in the tag tree; -1 under the root
    std::vector<int> children;

    bool isJspElement() const { return jsp; }
    bool isClosedByEndTag() const { return endLine > 0 && (endLine != line || endColumn != column); }
    bool isOpen() const { return endLine <= 0; }
};

// An end tag that closed nothing.
struct PageEndTag
{
    std::string text;
    int line = 0;
    int column = 0;
};

// Converts a line and column (from 1, tabs expanded) of the page into a position of its text;
// the editors hand in the edit control's conversion, tools and tests PageTextPositions.
using PagePositionOf = std::function<int64_t(int line, int column)>;

class PageElementIndex : public HtmlTagIndex, public JspElementIndex
{
public:
    PageElementIndex() = default;
    PageElementIndex(const PageElementIndex&) = delete;
    PageElementIndex& operator=(const PageElementIndex&) = delete;
    PageElementIndex(PageElementIndex&&) = default;
    PageElementIndex& operator=(PageElementIndex&&) = default;
    ~PageElementIndex() override;

    // --- Filling (the parsers of one page, one thread) ---
    void buildHtmlTagNode(const antlr::RefToken& tag) override;
    void handleHtmlEndTag(const antlr::RefToken& endTag) override;
    // Records a tag; gives its number, or -1 for end tags, "<![" sections and null tokens.
    int recordTag(const antlr::RefToken& tag);
    // Closes the most recent still-open start tag of the name that starts before the position.
    bool closeMatchingStartTag(const std::string& name, int line, int column, int length);
    antlr::RefAST registerOpener(const antlr::RefToken& opener) override;
    std::deque<std::string>& openElementNames() override { return openJspNames; }
    bool closeElement(const std::string& name, int line, int column, JspElementEnd kind) override;
    void clearPageElements();
    // Makes room for the elements of a page of that text before the parse.
    void reserveForPage(const std::string& text);
    // After the parse: takes the JSP blocks' texts off their trees, puts the table by line in
    // order, makes the tables by name and builds the tag tree.
    void buildTagTree();

    // --- Queries ---
    const std::vector<PageElement>& elements() const { return items; }
    const PageElement* element(int id) const { return id >= 0 && size_t(id) < items.size() ? &items[size_t(id)] : nullptr; }
    int idOf(const PageElement* e) const { return e ? int(e - items.data()) : -1; }
    // By line: in line order once buildTagTree has run (a JSP page's elements are recorded
    // before its tags).
    const PageKeyIndex<int>& tagsByLine() const { return byLine; }
    // By the place where they start (line, then column), and the elements closed by an end tag
    // (or a JSP element's "%>") by the place of that end: in order once buildTagTree has run.
    const PageKeyIndex<PagePlace>& tagsByPlace() const { return byPlace; }
    const PageKeyIndex<PagePlace>& endTagsByPlace() const { return byEndPlace; }
    // By name and by lower-case name: made by buildTagTree, in page order within a name.
    const PageKeyIndex<std::string>& tagsByName() const { return byName; }
    const PageKeyIndex<std::string>& tagsByLowerName() const { return namesInLowerCase ? byName : byLowerName; }
    const std::vector<std::string>& jspElementNames() const { return jspNames; }
    const std::vector<PageEndTag>& unmatchedEndTags() const { return unmatched; }
    // The top of the tag tree (JSP elements are not in the tree); hasTagTree() is false for a
    // page without tags.
    bool hasTagTree() const { return treeBuilt; }
    const std::vector<int>& rootChildren() const { return roots; }

    // The HTML tag at a position; null when the position lies in a JSP element.
    const PageElement* getTagAt(int line, int column, const PagePositionOf& positionOf) const;
    // The element whose text holds the position (a JSP element inside a tag wins over the tag).
    const PageElement* findHtmlTagAt(int line, int column, const PagePositionOf& positionOf) const;
    // The JSP element holding the position (after its "<%"); directives only when asked.
    const PageElement* findJspElementAt(int line, int column, bool directivesOnly) const;
    // "</name>", "%>" or "": what closes the innermost open element before the position.
    std::string findOpenTagClosingText(int line, int column) const;
    // The element whose start or end tag holds the position (tag-match highlighting).
    const PageElement* findTagForMatch(int line, int column, const PagePositionOf& positionOf) const;

    // "<name>" for a tag, the text of a JSP element, "" for anything else.
    static std::string getTagLabel(const PageElement* e);
    // The name whose end tag the element expects, "%" for a JSP element, or "".
    std::string getRequiredEndTagName(const PageElement* e) const;

    // The name of a start tag's text (after "<"), of an end tag's text (after "</").
    static std::string tagNameOf(const std::string& text);
    static std::string endTagNameOf(const std::string& text);
    static std::string& toLowerInPlace(std::string& text);

private:
    using IdsOfName = std::unordered_map<std::string, std::vector<int>>;
    int addElement(PageElement&& element);
    // An end tag's text closes the most recent open start tag of its name, or is unmatched.
    void closeByEndTag(const std::string& text, int line, int column);
    static void fillByName(const IdsOfName& ids, PageKeyIndex<std::string>& map);
    // The span of an element's text in positions: [start, end).
    bool spanOf(const PageElement& e, const PagePositionOf& positionOf, int64_t& start, int64_t& end) const;
    bool contains(const PageElement& outer, const PageElement& inner) const;
    const PageElement* findStartTagAt(int line, int column, const PagePositionOf& positionOf, bool closedSpan) const;

    std::vector<PageElement> items;
    // Per element: whether its text starts as a JSP element's ("<%"); those stay out of the tree.
    std::vector<bool> jspTexts;
    PageKeyIndex<int> byLine;
    PageKeyIndex<PagePlace> byPlace;
    PageKeyIndex<PagePlace> byEndPlace;
    PageKeyIndex<std::string> byName;
    PageKeyIndex<std::string> byLowerName; // empty while every name is in lower case
    // The elements of each name and lower-case name in page order, kept while the parsers fill
    // the index: a page repeats few names many times, so the maps by name are made from them
    // at the end a name after the other, each entry put at the end without a search.
    IdsOfName idsOfName;
    IdsOfName idsOfLowerName;     // filled once a name is not in lower case
    bool namesInLowerCase = true; // then the tables by name serve for both
    // The start tags and JSP elements still open, by lower-case name, in the order they were
    // recorded: an end tag closes the last of its name that starts before it, so a page of
    // deeply nested tags of one name is closed without walking back over the closed ones.
    IdsOfName openOfLowerName;
    std::vector<std::string> jspNames;
    std::vector<PageEndTag> unmatched;
    std::vector<int> roots;
    bool treeBuilt = false;
    // While the JSP parser runs: the nodes under which it hangs each block's tree.
    std::vector<std::pair<int, antlr::RefAST>> jspNodes;
    // Lets go of those nodes; the blocks' trees live on in the page's model and must not keep a
    // parent link to a node that is gone.
    void releaseJspNodes();
    std::deque<std::string> openJspNames;
};

using PageElementsRef = std::shared_ptr<const PageElementIndex>;

// Line and column to byte position over a page's UTF-8 text, counting columns as the parsers do
// (characters from 1, a tab to the next multiple of the tab width plus one).
class PageTextPositions
{
public:
    PageTextPositions(std::string text, int tabWidth);
    int64_t positionOf(int line, int column) const;
    PagePositionOf function() const;

private:
    std::string bytes;
    int tab;
    std::vector<size_t> lineStarts;
};
