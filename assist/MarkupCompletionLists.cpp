// The markup side of the completion engine: the tag list after '<', the attribute list after a
// blank in a tag or JSP directive and the script list inside an event-handler attribute's
// value, on the page model of the view's document.

#include "assist/EditorAutoCodeCompletion.h"

#include "analysis/SourceFileInfo.h"
#include "assist/CompletionHost.h"
#include "assist/JsAssist.h"
#include "assist/MarkupCompletionLists.h"
#include "parsers/web/TagTextScanner.h"
#include "webmodel/HtmlTagTables.h"
#include "webmodel/JspSource.h"
#include "webmodel/PageElementIndex.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// The hypertext lexer's styles that the event-attribute scan reads.
constexpr int HtmlDefault = 0;
constexpr int HtmlAttribute = 3;
constexpr int HtmlDoubleString = 6;
constexpr int HtmlSingleString = 7;

// Each item carries its brackets and, where it has a blank near its end, as "<? ?>" has, a place
// for the caret that tagExtra finds. The order here is free, because showTagList sorts the merged
// list.
const char* const BuiltinHtmlTags[] = {
    "<!-- -->", "<![CDATA[ ]]>", "<!doctype>", "<? ?>", "<a>", "<abbr>", "<acronym>", "<address>", "<applet>", "<area>",
    "<b>", "<base>", "<basefont>", "<bdo>", "<big>", "<blockquote>", "<body>", "<br>", "<button>", "<caption>",
    "<center>", "<cite>", "<code>", "<col>", "<colgroup>", "<dd>", "<del>", "<dfn>", "<dir>", "<div>",
    "<dl>", "<dt>", "<em>", "<fieldset>", "<font>", "<form>", "<frame>", "<frameset>", "<h1>", "<h2>",
    "<h3>", "<h4>", "<h5>", "<h6>", "<head>", "<hr>", "<html>", "<i>", "<iframe>", "<img>",
    "<input>", "<ins>", "<isindex>", "<kbd>", "<label>", "<legend>", "<li>", "<link>", "<map>", "<menu>",
    "<meta>", "<noframes>", "<noscript>", "<object>", "<ol>", "<optgroup>", "<option>", "<p>", "<param>", "<pre>",
    "<q>", "<s>", "<samp>", "<script>", "<select>", "<small>", "<span>", "<strike>", "<strong>", "<style>",
    "<sub>", "<sup>", "<table>", "<tbody>", "<td>", "<textarea>", "<tfoot>", "<th>", "<thead>", "<title>",
    "<tr>", "<tt>", "<u>", "<ul>", "<var>"};

struct TagEntry
{
    QString text;
    // Caret offset from the end of the text: -1 puts it before the closing '>', and 0, used for a
    // closing tag, leaves it behind the text.
    int extra = -1;
    bool anyCase = false; // an HTML name, not a JSP element or a tag-library tag
};

std::string lowered(std::string text)
{
    // The cast keeps a byte above 127 from reaching tolower as a negative value, for which its
    // behaviour is undefined.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// Where the attribute and event lists work: the place's line and column (0-based), the page's
// positions, and the element there: the JSP directive holding the place, else the HTML tag
// there; null for none, a JSP element or a "<!" construct.
struct ListPlace
{
    int line = 0;
    int column = 0;
    PagePositionOf positionOf;
    const PageElement* element = nullptr;
    bool directive = false;
};

// Tries a JSP directive first and a tag only when none holds the place. The returned positionOf
// keeps a reference to the host, so the result must not outlive it.
ListPlace listPlaceAt(CompletionHost& host, const PageElementIndex& index, int place, bool directCall)
{
    ListPlace at;
    at.line = host.lineOf(place, directCall);
    at.column = host.columnOf(place, directCall);
    at.positionOf = [&host, directCall](int l, int c) { return int64_t(host.positionOf(l - 1, c - 1, directCall)); };
    const PageElement* e = index.findJspElementAt(at.line + 1, at.column + 1, true);
    at.directive = e != nullptr;
    // At 0-based column 10 a direct call asks for the tag at column 10, any other call for the one
    // at 11.
    if (!e)
        e = index.getTagAt(at.line + 1, at.column + (directCall ? 0 : 1), at.positionOf);
    // A directive may begin with "<%", but the same start on a result of getTagAt is another JSP
    // element. The element then stays null, and both lists give up on that.
    if (e && (at.directive || e->text.compare(0, 2, "<%") != 0) && e->text.compare(0, 2, "<!") != 0)
        at.element = e;
    return at;
}

// The attribute names written in a tag's text, or in a directive's text after its first word.
std::vector<std::string> presentAttributes(const std::string& text, bool tag)
{
    std::vector<std::string> names;
    const char* cursor = text.c_str();
    if (tag) {
        if (!scanTagStart(cursor))
            return names;
    } else {
        // Steps over the directive's own name, so that in " page import=..." the scan begins
        // behind "page" and does not take it for an attribute.
        while (std::isspace(static_cast<unsigned char>(*cursor)))
            ++cursor;
        while (*cursor && !std::isspace(static_cast<unsigned char>(*cursor)))
            ++cursor;
    }
    // Read back as a zero-terminated string, so a name has room for 60 characters.
    char name[61];
    std::string value;
    while (scanTagAttribute(nullptr, value, cursor, name))
        names.push_back(lowered(name));
    return names;
}

// Whether the text typed so far into a directive leaves the place inside a quoted value or
// right after an '=' (the value has not begun): no attribute can start there.
bool insideDirectiveValue(CompletionHost& host, int start, int place, bool directCall)
{
    char quote = 0;
    char last = 0;
    // Traced on a directive: after import="a b the quote is still open, giving true; after
    // import="a" and a blank the quote is closed and the last character is '"', giving false.
    for (int p = start; p < place; ++p) {
        const char c = char(host.charAt(p, directCall));
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
        // Blanks are passed over, so "import = " still counts as standing after the '='. An '='
        // inside a finished value does no harm, since the closing quote replaces it.
        if (!std::isspace(static_cast<unsigned char>(c)))
            last = c;
    }
    return quote != 0 || last == '=';
}

} // namespace

namespace MarkupCompletionLists {

int builtinTagCount()
{
    return int(std::size(BuiltinHtmlTags));
}

int tagExtra(const QString& text)
{
    // "<![CDATA[ ]]>" has 13 characters: the search starts at 8, finds the blank at 9 and gives
    // -4. A text shorter than five characters is searched from 0.
    const qsizetype blank = text.indexOf(QLatin1Char(' '), std::max<qsizetype>(0, text.size() - 5));
    return blank >= 0 ? int(blank - text.size()) : -1;
}

bool tagNameLess(const QString& a, const QString& b)
{
    return a.toLower() < b.toLower();
}

QString withTypedCase(const QString& typed, const QString& item, bool pageUpper)
{
    const bool hasLetter = std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetter(); });
    // Digits and signs are not lower case, so "<H" and "<H1" both count as upper. "<" alone has no
    // letter and leaves the choice to the page.
    const bool upper = hasLetter ? std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isLower(); }) : pageUpper;
    const QString listed = upper ? item.toUpper() : item;
    // The typed text can be kept only if the item begins with it; otherwise the item replaces it
    // whole.
    if (!listed.startsWith(typed, Qt::CaseInsensitive))
        return listed;
    // Typed "<Di" with "<div>" gives "<Div>", because of the lower-case i; typed "<TA" with
    // "<table>" gives "<TABLE>".
    return typed + listed.mid(typed.size());
}

namespace {

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameByte(char c)
{
    // Plain ASCII tests, independent of the locale: a byte of a non-ASCII character ends the name.
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// The tag name that begins at `at` ("<name" or "</name"): 1 when all its letters are upper
// case, 0 when one is lower case, -1 when none stands there or it has a prefix.
int tagNameCaseAt(const QByteArray& text, qsizetype at)
{
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == '/')
        ++i;
    // Also turns away "<!", "<%" and "<?", whose next character is no letter.
    if (i >= text.size() || !isNameStart(text[i]))
        return -1;
    bool lower = false;
    // The whole name is read even after a lower-case letter, since a later ':' still makes the
    // answer -1. Digits do not count: "<H1>" gives 1.
    for (; i < text.size() && isNameByte(text[i]); ++i) {
        if (text[i] == ':')
            return -1;
        lower = lower || (text[i] >= 'a' && text[i] <= 'z');
    }
    return lower ? 0 : 1;
}

} // namespace

bool tagsNearAreUpperCase(const QByteArray& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    // Walks back until a '<' starts a usable name. The test for at > 0 ends the walk at the first
    // byte, since lastIndexOf takes -1 as the last byte and would begin again from the end.
    for (qsizetype at = text.lastIndexOf('<', position - 1); at >= 0; at = at > 0 ? text.lastIndexOf('<', at - 1) : -1)
        if (const int upper = tagNameCaseAt(text, at); upper >= 0)
            return upper == 1;
    for (qsizetype at = text.indexOf('<', position); at >= 0; at = text.indexOf('<', at + 1))
        if (const int upper = tagNameCaseAt(text, at); upper >= 0)
            return upper == 1;
    // A page with no usable tag name counts as lower case.
    return false;
}

} // namespace MarkupCompletionLists

// Starts each tag or attribute list: drops the previous list, then fetches the page. Callers must
// test the result before using `file` or the host, as either may be null when it is.
PageElementsRef EditorAutoCodeCompletion::currentPageForList(bool directCall, SourceFileInfo*& file, bool asLastParsed)
{
    {
        // Held for the clearing only and released before the model is fetched. The mutex is not
        // recursive, so a caller must not hold it already.
        std::lock_guard<std::mutex> lock(mutex);
        listText.clear();
        clearSuggestionsLocked();
    }
    // Takes the file's model as it stands, without going through currentJsModel.
    if (asLastParsed)
        file = host && !host->isStopping() ? host->sourceFile() : nullptr;
    else
        file = currentJsModel(directCall);
    return file ? file->getPageElements() : PageElementsRef();
}

void EditorAutoCodeCompletion::showTagList(int caret, int parsedLine, int parsedColumn)
{
    SourceFileInfo* file = nullptr;
    // Both parsed coordinates must be given. They then serve for the closing-tag lookup, while the
    // list itself is still published at the caret's line and column.
    const bool asParsed = parsedLine >= 0 && parsedColumn >= 0;
    const PageElementsRef index = currentPageForList(false, file, asParsed);
    if (!index)
        return;
    const int codePage = host->codePage(true);
    const int line = host->lineOf(caret, true);
    const int column = host->columnOf(caret, true);
    // Null for a page that is not JSP, which then gets neither the snippets nor the library tags.
    auto* jsp = dynamic_cast<JspSource*>(file);

    std::vector<TagEntry> entries;
    for (const char* tag : BuiltinHtmlTags)
        entries.push_back({QString::fromLatin1(tag), MarkupCompletionLists::tagExtra(QString::fromLatin1(tag)), true});
    if (jsp)
        for (const std::string& tag : jspSnippets())
            entries.push_back({QString::fromStdString(tag), MarkupCompletionLists::tagExtra(QString::fromStdString(tag))});
    // The text that closes the tag open at this place, empty when there is none. The index counts
    // from 1, hence the additions.
    const std::string closing =
        asParsed ? index->findOpenTagClosingText(parsedLine + 1, parsedColumn + 1) : index->findOpenTagClosingText(line + 1, column + 1);
    // A closing tag is complete, so the caret goes behind it. One with a prefix keeps its case as
    // listed.
    if (!closing.empty())
        entries.push_back({QString::fromStdString(closing), 0, closing.find(':') == std::string::npos});
    if (jsp) {
        std::vector<std::string> names;
        jsp->getTagLibraryTags(names);
        for (const std::string& name : names)
            entries.push_back({QString::fromStdString(name), -1});
    }
    // Stable, so texts that differ only in case keep the order in which they were gathered;
    // duplicates stay. A closing "</div>" lands after the "<!" items and before "<? ?>" and the
    // names.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TagEntry& a, const TagEntry& b) { return MarkupCompletionLists::tagNameLess(a.text, b.text); });

    std::string text;
    std::vector<CodeCompletionSuggestion> made;
    for (const TagEntry& entry : entries) {
        addSuggestion(entry.text, codePage, text, made, entry.extra, QString(), QString());
        made.back().anyCase = entry.anyCase;
    }
    // The old list is already cleared, so stopping here leaves no list at all.
    if (host->isStopping())
        return;
    typeSeparator = TagTypeSeparator;
    publishList(std::move(text), made, line, column, ListKind::Tags);
}

bool EditorAutoCodeCompletion::showAttributeList(bool directCall, int caret)
{
    SourceFileInfo* file = nullptr;
    const PageElementsRef index = currentPageForList(directCall, file);
    if (!index)
        return false;
    const int codePage = host->codePage(directCall);
    const ListPlace at = listPlaceAt(*host, *index, caret, directCall);
    const PageElement* e = at.element;
    const bool directive = at.directive;
    if (!e)
        return false;

    // Selects the row of the attribute table: a tag's name, a directive's name, or "<%@" for the
    // list of directive names.
    std::string key;
    bool directiveNames = false;
    if (directive) {
        const std::string body = lowered(e->body);
        size_t nameAt = std::string::npos;
        for (const char* name : {"include", "page", "taglib"})
            if ((nameAt = body.find(name)) != std::string::npos)
                break;
        // No directive name is written yet, so the names themselves are offered.
        if (nameAt == std::string::npos) {
            key = "<%@";
            directiveNames = true;
        } else {
            // A name was found, so the body has a character that is not blank and `first` is
            // valid. In " page import=..." it is 1 and `end` is 5, which makes the key "page".
            const size_t first = e->body.find_first_not_of(" \t\r\n");
            const size_t end = e->body.find_first_of(" \t\r\n", first);
            key = e->body.substr(first, end == std::string::npos ? std::string::npos : end - first);
            // A blank typed inside a value, or after its '=', starts no attribute.
            if (!directCall && insideDirectiveValue(*host, int(at.positionOf(e->line, e->column)), caret, directCall))
                return false;
        }
    } else {
        key = e->name;
        // HTML names match in any case; a name with a prefix is looked up exactly as written.
        if (key.find(':') == std::string::npos)
            key = lowered(key);
    }

    std::string candidates;
    // Only an HTML tag falls back to the default row; an unknown directive or prefixed tag offers
    // nothing.
    if (!findTagAttributeList(key, candidates) && !(directive || key.find(':') != std::string::npos) )
        findTagAttributeList("default", candidates);
    if (candidates.empty() || candidates == "dynamic attributes")
        return false;

    std::vector<std::string> present = presentAttributes(directive ? e->body : e->text, !directive);
    // These names are lower-cased, so each candidate is lowered before the test below.
    std::set<std::string> have(present.begin(), present.end());
    if (directive && key == "taglib") {
        // A directive names its library by one of the two.
        if (have.count("uri") || have.count("tagdir")) {
            have.insert("uri");
            have.insert("tagdir");
        }
    }

    std::string text;
    std::vector<CodeCompletionSuggestion> made;
    size_t start = 0;
    // The bound includes the size so that the last name, which has no comma behind it, is handled.
    // For "id,name" `start` runs 0, 3, 8 and the loop ends.
    while (start <= candidates.size()) {
        size_t end = candidates.find(',', start);
        if (end == std::string::npos)
            end = candidates.size();
        const std::string name = candidates.substr(start, end - start);
        start = end + 1;
        if (name.empty() || have.count(lowered(name)))
            continue;
        // A directive name goes in bare with the caret behind it. An attribute gets ="" added, and
        // -1 puts the caret between the quotes.
        if (directiveNames)
            addSuggestion(QString::fromStdString(name), codePage, text, made, 0, QString(), QString());
        else
            addSuggestion(QString::fromStdString(name), codePage, text, made, -1, QStringLiteral("=\"\""), QString());
        // The attributes of an HTML tag are names of any case; a directive's and a
        // tag-library tag's are not.
        made.back().anyCase = !directive && key.find(':') == std::string::npos;
    }
    // The text is empty when the tag already has every candidate.
    if (text.empty() || host->isStopping())
        return false;
    publishList(std::move(text), made, at.line, at.column, ListKind::Attributes);
    return true;
}

// Walks back from the anchor through the lexer's styles to the attribute that owns the value, then
// lets makeJsMemberList build the list if that attribute is an event handler.
bool EditorAutoCodeCompletion::showEventScriptList(bool directCall, int anchor)
{
    // The view asked for the handlers' scope; it holds for this list only, made or not.
    const bool attributeScope = jsAttributeScope.exchange(false);
    SourceFileInfo* file = currentJsModel(directCall);
    const PageElementsRef index = file ? file->getPageElements() : PageElementsRef();
    if (!index || !file->getJsFileUnit())
        return false;
    const ListPlace at = listPlaceAt(*host, *index, anchor, directCall);
    if (!at.element)
        return false;
    const int start = int(at.positionOf(at.element->line, at.element->column));
    // Ends before the element's first character, so the search cannot leave the tag.
    for (int p = anchor - 1; p > start; --p) {
        const int style = host->styleOf(p, directCall);
        if (style == HtmlAttribute) {
            // `p` is the name's last character; the run of attribute style before it gives the
            // rest.
            int nameStart = p;
            while (nameStart > start && host->styleOf(nameStart - 1, directCall) == HtmlAttribute)
                --nameStart;
            QByteArray name;
            for (int q = nameStart; q <= p; ++q)
                name += char(host->charAt(q, directCall));
            // The value belongs to this attribute: a list only for an event handler.
            if (!JsAssist::isEventAttribute(QString::fromUtf8(name)))
                return false;
            // Put back only now, for makeJsMemberList to see; the earlier returns leave it
            // cleared.
            jsAttributeScope = attributeScope;
            makeJsMemberList(directCall, QString::fromStdString(at.element->name));
            if (getListText().empty())
                return false;
            // Set only once there is a list, so a failed attempt does not change the kind.
            publishedKind = ListKind::EventScript;
            return true;
        }
        // Characters in these styles are passed over as part of the value, whatever they are.
        if (style == HtmlDefault || style == HtmlDoubleString || style == HtmlSingleString)
            continue;
        // In any other style only blanks and '=' may lie between name and value; anything else
        // means the anchor is not in an attribute's value.
        const int c = host->charAt(p, directCall);
        if (c != ' ' && c != '\t' && c != '=' && c != '\r' && c != '\n')
            return false;
    }
    return false;
}
