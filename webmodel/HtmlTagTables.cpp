/*
 * Holds the attribute names of HTML and JSP tags, the end-tag rules and the JSP snippets, and
 * turns them into lookup tables. Attribute lists go into the global symbols database, while rules
 * and snippets stay in function-local statics. The lookups do not fill anything themselves, so
 * ensureHtmlAttributeTables has to run before them. The rules are also indexed by first letter,
 * with pointers into the rule map.
 */
#include "webmodel/HtmlTagTables.h"

#include "codemodel/GlobalSymbolsDatabase.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>

namespace {

const char* const CoreAttributes = "class,dir,id,lang,style,title";
const char* const EventAttributes = "onclick,ondblclick,onkeydown,onkeypress,onkeyup,onmousedown,onmousemove,onmouseout,onmouseover,onmouseup";

// Bit flags, combined with | in a row: Core | Events is 3 and adds both shared lists to the row's
// own names.
enum Groups
{
    None = 0,
    Core = 1,
    Events = 2,
};

struct TableRow
{
    // The list does not own its strings. It stays valid because the rows are constants of static
    // lifetime.
    std::initializer_list<const char*> keys;
    int groups;
    const char* names;
};

// The rows of the attribute table; a row of several keys gives each of them the same list.
const TableRow AttributeRows[] = {
    {{"<%@"}, None, "include,page,taglib"},
    {{"page", "jsp:directive.page"}, None,
     "autoflush,buffer,contentType,errorPage,extends,import,info,isELIgnored,isErrorPage,isThreadSafe,language,pageEncoding,session"},
    {{"taglib"}, None, "prefix,tagdir,uri"},
    {{"include", "jsp:directive.include"}, None, "file"},
    {{"a"}, Core | Events, "accesskey,charset,coords,href,hreflang,name,onblur,onfocus,rel,rev,shape,tabindex,target,type"},
    {{"applet"}, None, "align,alt,archive,class,code,codebase,height,hspace,id,name,object,style,title,vspace,width"},
    {{"area"}, Core | Events, "accesskey,alt,coords,href,name,nohref,onblur,onfocus,shape,tabindex,target,usemap"},
    {{"base"}, None, "href,target"},
    {{"basefont", "font"}, Core, "color,face,size"},
    {{"bdo"}, Core, ""},
    {{"blockquote", "q"}, Core | Events, "cite"},
    {{"body"}, Core | Events, "alink,background,bgcolor,link,onload,onunload,text,vlink"},
    {{"br"}, None, "class,clear,id,style,title"},
    {{"button"}, Core | Events, "accesskey,disabled,name,onblur,onfocus,tabindex,type,value"},
    {{"caption", "div", "h1", "h2", "h3", "h4", "h5", "h6", "legend", "p", "span"}, Core | Events, "align"},
    {{"col"}, Core | Events, "align,char,charoff,name,span,valign,width"},
    {{"colgroup"}, Core | Events, "align,char,charoff,span,valign,width"},
    {{"del", "ins"}, Core | Events, "cite,datetime"},
    {{"fieldset"}, Core | Events, "accesskey,align"},
    {{"form"}, Events, "accept,accept-charset,action,class,dir,enctype,id,lang,method,name,onReset,onSubmit,target"},
    {{"frame"}, None, "class,frameborder,id,longdesc,marginheight,marginwidth,name,noresize,scrolling,src,style,title"},
    {{"frameset"}, None, "class,cols,id,onload,onunload,rows,style,title"},
    {{"head"}, None, "dir,lang,profile"},
    {{"hr"}, Core | Events, "align,noshade,size,width"},
    {{"html"}, None, "dir,lang,xml:lang,xmlns"},
    {{"iframe"}, None, "align,class,frameborder,height,id,longdesc,marginheight,marginwidth,name,scrolling,src,style,title,width"},
    {{"img"}, Core | Events, "align,alt,border,height,hspace,ismap,longdesc,name,src,usemap,vspace,width"},
    {{"input"}, Core | Events,
     "accept,accesskey,align,alt,checked,disabled,ismap,maxlength,name,onblur,onchange,onfocus,onselect,readonly,size,src,tabindex,type,usemap,value"},
    {{"isindex"}, Core, "prompt"},
    {{"label"}, Core | Events, "accesskey,for,onblur,onfocus"},
    {{"li"}, Core | Events, "type,value"},
    {{"link"}, Core | Events, "charset,href,hreflang,media,rel,rev,target,type"},
    {{"map"}, Core | Events, "accesskey,alt,href,name,onblur,onfocus,tabindex,target,usemap"},
    {{"meta"}, None, "charset,content,dir,http-equiv,lang,name,scheme"},
    {{"object"}, Core | Events,
     "align,archive,border,classid,codebase,codetype,data,declare,height,hspace,name,standby,tabindex,type,usemap,vspace,width"},
    {{"ol"}, Core | Events, "compact,start,type"},
    {{"optgroup"}, Core | Events, "disabled,label"},
    {{"option"}, Core | Events, "disabled,label,selected,tabindex,value"},
    {{"param"}, None, "id,name,type,value,valuetype"},
    {{"pre"}, Core | Events, "width"},
    {{"script"}, None, "charset,defer,language,name,src,type"},
    {{"select"}, Core | Events, "disabled,multiple,name,onblur,onchange,onfocus,size,tabindex"},
    {{"style"}, None, "dir,lang,media,name,title,type"},
    {{"table"}, Core | Events, "align,bgcolor,border,cellpadding,cellspacing,frame,rules,summary,width"},
    {{"tbody", "tfoot", "thead"}, Core | Events, "align,char,charoff,valign"},
    {{"td", "th"}, Core | Events, "abbr,align,axis,bgcolor,char,charoff,colspan,headers,height,nowrap,rowspan,scope,valign,width"},
    {{"textarea"}, Core | Events, "cols,disabled,name,onblur,onchange,onfocus,onselect,readonly,rows,tabindex"},
    {{"title"}, None, "dir,lang"},
    {{"tr"}, Core | Events, "align,bgcolor,char,charoff,valign"},
    {{"ul"}, Core | Events, "compact,type"},
    {{"default"}, Core | Events, ""},
    {{"jsp:output"}, None, "doctype-public,doctype-root-element,doctype-system,omit-xml-declaration"},
    {{"jsp:attribute"}, None, "name,trim"},
    {{"jsp:body", "jsp:expression", "jsp:fallback", "jsp:params", "jsp:text"}, None, ""},
    {{"jsp:element"}, None, "name"},
    {{"jsp:forward"}, None, "page"},
    {{"jsp:getProperty"}, None, "name,property"},
    {{"jsp:include"}, None, "flush,page"},
    {{"jsp:param"}, None, "name,value"},
    {{"jsp:plugin"}, None, "align,archive,code,codebase,height,hspace,iepluginurl,jreversion,name,nspluginurl,type,vspace,width"},
    {{"jsp:root"}, None, "version,xmlns:jsp,xmlns:taglibPrefix"},
    {{"jsp:setProperty"}, None, "name,param,property,value"},
    {{"jsp:useBean"}, None, "class,id,scope"},
};

// Elements that take no end tag; they get the rule "F".
const char* const ForbiddenEndTags[] = {"area", "base", "basefont", "br", "col", "frame", "hr", "img", "input", "isindex",
    "link", "meta", "param"};
// Elements whose end tag may be left out; they get the rule "O". A name must not be in both
// arrays, since the later pass would overwrite "F".
const char* const OptionalEndTags[] = {"body", "colgroup", "dd", "dt", "head", "html", "li", "option", "p", "tbody", "td",
    "tfoot", "th", "thead", "tr"};

// jspSnippets hands these out in the order written here.
const char* const SnippetTexts[] = {"<% %>", "<%! %>", "<%-- --%>", "<%= %>", "<%@ %>", "<jsp:attribute>", "<jsp:body>",
    "<jsp:element>", "<jsp:expression>", "<jsp:fallback>", "<jsp:forward>", "<jsp:getProperty>", "<jsp:include>",
    "<jsp:output>", "<jsp:param>", "<jsp:params>", "<jsp:plugin>", "<jsp:root>", "<jsp:setProperty>", "<jsp:text>",
    "<jsp:useBean>"};

// Appends to out without clearing it, so several lists can be gathered in one vector. Empty items
// are skipped: "a,,b" adds a and b.
void splitInto(const char* list, std::vector<std::string>& out)
{
    std::string item;
    for (const char* p = list;; ++p) {
        // The terminator closes an item just as a comma does, otherwise the last name of the list
        // would be lost.
        if (*p == ',' || *p == '\0') {
            if (!item.empty())
                out.push_back(item);
            item.clear();
            if (*p == '\0')
                return;
        } else {
            item += *p;
        }
    }
}

// The row's list: its groups and names, in alphabetical order ignoring case.
std::string attributeList(const TableRow& row)
{
    // For basefont the core names and "color,face,size" merge into
    // "class,color,dir,face,id,lang,size,style,title". Duplicates are not removed, so a row should
    // not repeat a name of its groups.
    std::vector<std::string> names;
    if (row.groups & Core)
        splitInto(CoreAttributes, names);
    if (row.groups & Events)
        splitInto(EventAttributes, names);
    splitInto(row.names, names);
    // Case is ignored so that onReset and onSubmit of the form row sort among the lowercase names.
    std::stable_sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ",") + n;
    return list;
}

// A static inside a function is created at the first call, so the table can be used without
// depending on the initialisation order of other globals.
std::map<std::string, std::string>& endTagRuleTable()
{
    static std::map<std::string, std::string> rules;
    return rules;
}

// The rules again by the first letter of the name: every tag of a page asks for its rule, and a
// letter has a few names at most. Entries point into the rule table.
using RuleEntry = std::pair<const std::string, std::string>;
// Slot 0 is for a and slot 25 for z. Slot 1 holds base, basefont, body and br. The pointers stay
// valid because a std::map does not move its entries when others are added.
std::array<std::vector<const RuleEntry*>, 26>& rulesByLetter()
{
    static std::array<std::vector<const RuleEntry*>, 26> letters;
    return letters;
}

std::vector<std::string>& snippetList()
{
    static std::vector<std::string> list;
    return list;
}

// Makes the fill in ensureHtmlAttributeTables happen once, whichever thread comes first.
std::once_flag tablesFilled;

} // namespace

// Can run again without doubling anything: snippets and letter slots are filled only while empty,
// and the maps are overwritten with the same values. It takes no lock itself, so callers on
// several threads should go through ensureHtmlAttributeTables.
void buildHtmlAttributeTables()
{
    std::vector<std::string>& snippets = snippetList();
    if (snippets.empty())
        snippets.assign(std::begin(SnippetTexts), std::end(SnippetTexts));
    GlobalSymbolsDatabase& database = getGlobalSymbolsDatabase();
    std::map<std::string, std::string>& attributes = database.tagAttributeTable();
    for (const TableRow& row : AttributeRows) {
        // Built once per row and stored under each of its keys, so h1 to h6 all get the list of
        // their shared row.
        const std::string list = attributeList(row);
        for (const char* key : row.keys)
            attributes[key] = list;
    }
    std::map<std::string, std::string>& rules = endTagRuleTable();
    for (const char* name : ForbiddenEndTags)
        rules[name] = "F";
    for (const char* name : OptionalEndTags)
        rules[name] = "O";
    std::array<std::vector<const RuleEntry*>, 26>& letters = rulesByLetter();
    // Runs after both rule passes because the slots point at finished map entries. Without the
    // test a second run would add each pointer again.
    if (std::all_of(letters.begin(), letters.end(), [](const auto& names) { return names.empty(); }))
        for (const RuleEntry& entry : rules)
            if (!entry.first.empty() && entry.first[0] >= 'a' && entry.first[0] <= 'z')
                letters[size_t(entry.first[0] - 'a')].push_back(&entry);
}

void ensureHtmlAttributeTables()
{
    // Threads that arrive during the fill wait until it is complete. If the fill throws, the next
    // caller tries again.
    std::call_once(tablesFilled, buildHtmlAttributeTables);
}

// The key is matched with its case, as in "jsp:getProperty". When it is not found, list keeps its
// old content, so the caller has to look at the return value.
bool findTagAttributeList(const std::string& key, std::string& list)
{
    std::map<std::string, std::string>& attributes = getGlobalSymbolsDatabase().tagAttributeTable();
    auto it = attributes.find(key);
    if (it == attributes.end())
        return false;
    list = it->second;
    return true;
}

// Returns "F", "O" or an empty string for a tag without a rule. The name must be lowercase
// already: "td" looks in slot 19 and gives "O", while "TD" fails the range test and gives the
// empty string. The reference is to static data and stays valid after the call.
const std::string& endTagRule(const std::string& lowerName)
{
    static const std::string none;
    if (lowerName.empty() || lowerName[0] < 'a' || lowerName[0] > 'z')
        return none;
    // A plain scan is enough, as it compares only the few names that share the first letter.
    for (const RuleEntry* entry : rulesByLetter()[size_t(lowerName[0] - 'a')])
        if (entry->first == lowerName)
            return entry->second;
    return none;
}

// Empty until the tables have been built. The caller gets the shared list itself, not a copy.
const std::vector<std::string>& jspSnippets()
{
    return snippetList();
}

// The full map in name order, for callers that go through all the rules; endTagRule is the quicker
// way to a single one.
const std::map<std::string, std::string>& endTagRules()
{
    return endTagRuleTable();
}
