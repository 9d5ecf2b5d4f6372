#include "webmodel/PageTagCheck.h"

#include "webmodel/HtmlTagTables.h"
#include "webmodel/TagAttributeNames.h"

#include "parsers/web/TagTextScanner.h"

#include <cctype>

namespace {

std::string lower(std::string text)
{
    return PageElementIndex::toLowerInPlace(text);
}

// The first word of a directive's text (lower case) and the rest after it.
std::string directiveWord(const std::string& body, std::string& rest)
{
    size_t i = 0;
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])))
        ++i;
    size_t j = i;
    while (j < body.size() && body[j] != ' ' && body[j] != '\t' && body[j] != '\r' && body[j] != '\n')
        ++j;
    rest = body.substr(j);
    return lower(body.substr(i, j - i));
}

// Reads the attributes at the cursor and reports those the list does not name.
void checkAttributes(const char* cursor, const TagAttributeNames& list, const PageElement& e,
    const std::function<bool()>& stopped, std::vector<PageCheckFinding>& out)
{
    std::string value;
    for (;;) {
        if (stopped())
            return;
        char name[61];
        if (!scanTagAttribute(nullptr, value, cursor, name))
            return;
        if (!list.has(name))
            out.push_back({e.line, e.column, e.text, std::string("invalid attribute: ") + name});
    }
}

} // namespace

std::vector<PageCheckFinding> checkPageTags(const PageElementIndex& index, const std::function<bool()>& stopped)
{
    std::vector<PageCheckFinding> out;
    const std::vector<PageEndTag>& unmatched = index.unmatchedEndTags();
    for (auto it = unmatched.rbegin(); it != unmatched.rend(); ++it)
        out.push_back({it->line, it->column, it->text, "unmatched tag"});

    // The table by name holds the elements of a name together: the name's list is looked up
    // when the name changes.
    std::string previousName;
    std::string list;
    TagAttributeNames listNames;
    bool listFound = false;
    bool namesChecked = false;
    for (const auto& [name, id] : index.tagsByName()) {
        if (stopped())
            break;
        const PageElement& e = index.elements()[size_t(id)];
        if (e.endLine < 0)
            out.push_back({e.line, e.column, e.text, "unclosed tag"});
        if (!name.empty() && name[0] == '%') {
            if (name != "%@")
                continue;
            // A directive: its attributes against the directive's list.
            std::string rest;
            const std::string word = directiveWord(e.body, rest);
            const std::string key = word == "page" || word == "include" || word == "taglib" ? word : std::string("<%@");
            std::string directiveList;
            findTagAttributeList(key, directiveList);
            checkAttributes(rest.c_str(), TagAttributeNames(directiveList), e, stopped, out);
            continue;
        }
        // A tag with an expression or a JSP block is told its attributes only when it runs.
        if (e.text.compare(0, 2, "<!") == 0 || e.text.find("${") != std::string::npos || e.text.find("#{") != std::string::npos
            || e.text.find("<%") != std::string::npos)
            continue;
        if (name != previousName) {
            previousName = name;
            const std::string key = name.find(':') == std::string::npos ? lower(name) : name;
            listFound = findTagAttributeList(key, list);
            if (!listFound && name.find(':') == std::string::npos)
                listFound = findTagAttributeList("default", list);
            namesChecked = listFound && list != "dynamic attributes";
            if (namesChecked)
                listNames.assign(list);
        }
        if (!namesChecked)
            continue;
        const char* cursor = e.text.c_str();
        if (!scanTagStart(cursor))
            continue;
        checkAttributes(cursor, listNames, e, stopped, out);
    }
    return out;
}

bool isPageCheckMessage(const std::string& message)
{
    return message == "unmatched tag" || message == "unclosed tag" || message.compare(0, 19, "invalid attribute: ") == 0;
}
