/*
 * Builds the built-in JavaScript and DOM types from compact text descriptors and answers lookups
 * by id and by name. loadBuiltinJsTypes() runs through the tables; an entry becomes a plain type
 * or a member of the top-level object, and parseJsTypeDescriptor() fills its class. Base types and
 * constructor results are looked up while loading, so the order of registration matters. Before
 * loading and after unloading, lookups give null or an empty text.
 */
#include "webmodel/JsTypeLibrary.h"

#include "webmodel/JsBuiltinDescriptors.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsMethodType.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

JsTypeLibrary library;
// The counted references that keep the plain types alive until unloading (type references of
// the model count built-in classes too, so they may not be deleted behind their counts).
std::vector<JsClassRef> plainTypes;
JsCollection* emptyCollection = nullptr;
JsNodeList* emptyList = nullptr;

String utf8(const std::string& s)
{
    return String::fromStdString(s);
}

void trimRight(std::string& s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
}

// Splits "type,element" into the two ids; a further "," and what follows are ignored.
void splitType(const std::string& text, std::string& type, std::string& element)
{
    // "12,9,x" gives type "12" and element "9"; a plain "12" leaves the element empty.
    type = text;
    std::string rest;
    splitAtFirst(type, ",", rest);
    element = rest;
    std::string ignored;
    splitAtFirst(element, ",", ignored);
}

// "(index=4,x)" shows as "index,x": each "=" and the digits after it go.
std::string cleanParameters(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Reads the comma-separated options of a descriptor's head. Only the defaults that are named get
// overwritten, so the caller must have set them; unknown options are skipped.
void parseJsTypeOptions(JsClass* cls, std::string text, bool& readOnly, std::string& fieldType, std::string& returnType)
{
    std::string compact;
    for (char c : text) {
        if (c != ' ')
            compact += c;
    }
    bool extends = false;
    std::string rest = compact;
    while (true) {
        std::string token = rest;
        splitAtFirst(token, ",", rest);
        if (token.empty())
            break;
        if (token.rfind("extends=", 0) == 0) {
            extends = true;
            // The base is looked up now, so it must have been registered earlier. An empty
            // "extends=" gives the class no base at all, since it also turns off the fallback to
            // type "3" below.
            std::string base = token.substr(8);
            if (!base.empty()) {
                cls->setBaseTypeName(utf8(base));
                cls->inheritFrom(lookupJsType(utf8(base)));
            }
        } else if (token.rfind("ftype=", 0) == 0) {
            fieldType = token.substr(6);
        } else if (token.rfind("mtype=", 0) == 0) {
            returnType = token.substr(6);
        } else if (token == "rw") {
            readOnly = false;
        }
    }
    if (!extends) {
        cls->setBaseTypeName(String("3"));
        cls->inheritFrom(library.objectType);
    }
}

void registerJsType(const char* descriptor, const String& name, const String& id)
{
    JsClass* cls = parseJsTypeDescriptor(descriptor, nullptr, name, id);
    plainTypes.emplace_back(cls);
    library.typesByName->set(library.typesByName->size(), cls);
    library.typesById->put(id, cls);
}

// Adds a global to the top-level object and fills the class of its type. That class goes into
// typesById but not into typesByName, so a lookup by name finds a plain type of the same name
// instead.
void registerJsGlobal(const char* descriptor, const String& name, const String& id, bool constructor)
{
    JsClass* top = library.topLevelObject;
    JsClass* cls = nullptr;
    if (constructor) {
        // The constructor returns the plain type of the same name, which must already be
        // registered; otherwise the id is empty.
        JsField* member = top->addMethod(JsTypeRef(getJsTypeIdByName(name)), true, name, String::emptyString());
        cls = member->type().resolve();
        // The flag is off while members are added; parseJsTypeDescriptor() turns it on at its end.
        cls->setBuiltin(false);
    } else {
        JsField* member = top->addMember(JsTypeRef(id), true, name);
        cls = member->type().resolveLazily();
    }
    parseJsTypeDescriptor(descriptor, cls, name, id);
    library.globalObjects->add(cls);
    library.typesById->put(id, cls);
}

// The table ends at the entry with a null head. A blank in the name marks a global: "O Foo=12"
// splits into prefix "O", name "Foo" and id "12" and makes a constructor; another prefix makes a
// plain member. "Foo=12" makes a plain type.
void loadJsTypeTable(const JsTypeDescriptor* table)
{
    for (const JsTypeDescriptor* e = table; e->head; ++e) {
        std::string namePart = e->head;
        std::string idText;
        splitAtFirst(namePart, "=", idText);
        if (!namePart.empty() && namePart.find(' ') != std::string::npos) {
            std::string name;
            std::string prefix = namePart;
            splitAtFirst(prefix, " ", name);
            registerJsGlobal(e->descriptor, utf8(name), utf8(idText), prefix == "O");
        } else {
            registerJsType(e->descriptor, utf8(namePart), utf8(idText));
        }
    }
}

} // namespace

// Leading delimiters are skipped, and each character of delimiters counts on its own. "||a|b|c"
// leaves "a" in text and "b|c" in rest. Text made of delimiters alone leaves both empty, which
// ends the callers' loops. The two strings must be different objects.
void splitAtFirst(std::string& text, const char* delimiters, std::string& rest)
{
    size_t start = text.find_first_not_of(delimiters);
    if (start == std::string::npos) {
        text.clear();
        rest.clear();
        return;
    }
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::string::npos) {
        rest.clear();
        text = text.substr(start);
        return;
    }
    rest = text.substr(end + 1);
    text = text.substr(start, end - start);
}

// Fills cls, or a new class when it is null, from parts separated by bars. In
// "{extends=7,rw}|!size=5|item(index=4)=12,9|close()" the head sets the base and makes fields
// writable by default; size is read-only with type "5"; item returns "12" with element "9" and
// shows the parameter "index"; close returns the default "60".
JsClass* parseJsTypeDescriptor(const char* descriptor, JsClass* cls, const String& name, const String& id)
{
    if (!cls)
        cls = newJsClass();
    cls->setName(name);
    cls->setTypeId(id);
    std::string fieldType = "0";
    std::string returnType = "60";
    bool readOnlyDefault = true;
    std::string rest = descriptor;
    std::string head = rest;
    splitAtFirst(head, "|", rest);
    trimRight(head);
    // The head is never read as a member, even when it has no brace.
    if (!head.empty() && head[0] == '{') {
        if (head.size() >= 2)
            head.pop_back();
        parseJsTypeOptions(cls, head.substr(1), readOnlyDefault, fieldType, returnType);
    }
    while (true) {
        std::string token = rest;
        splitAtFirst(token, "|", rest);
        trimRight(token);
        if (token.empty())
            break;
        bool readOnly = readOnlyDefault;
        // A mark overrides the default for this one field: "*" makes it writable, "!" read-only.
        if (token[0] == '*' || token[0] == '!') {
            readOnly = token[0] == '!';
            token.erase(0, 1);
        }
        size_t open = token.find('(');
        if (open != std::string::npos) {
            std::string type = returnType;
            std::string element;
            // Searching for ")=" passes over an "=" inside the parentheses, as in "(index=4)".
            size_t close = token.find(")=", open);
            std::string params;
            if (close != std::string::npos) {
                splitType(token.substr(close + 2), type, element);
                params = token.substr(open + 1, close - open - 1);
            } else {
                // Without a result type the last character is taken to be the closing parenthesis:
                // "f(a)" has size 4 and open 1, so 4 - 1 - 2 = 1 character is kept.
                params = token.substr(open + 1, token.size() > open + 1 ? token.size() - open - 2 : 0);
            }
            JsField* member = cls->addMethod(JsTypeRef(JsTypeRef(utf8(type))), true, utf8(token.substr(0, open)),
                utf8(cleanParameters(params)));
            if (auto* fn = dynamic_cast<JsMethodType*>(member->type().resolve()))
                fn->returnType().setElementType(utf8(element));
        } else {
            std::string type = fieldType;
            std::string element;
            std::string fieldName = token;
            size_t eq = token.find('=');
            if (eq != std::string::npos) {
                splitType(token.substr(eq + 1), type, element);
                fieldName = token.substr(0, eq);
            }
            JsField* member = cls->addMember(JsTypeRef(JsTypeRef(utf8(type))), true, utf8(fieldName));
            member->setReadOnly(readOnly);
            member->type().setElementType(utf8(element));
        }
    }
    cls->setBuiltin(true);
    return cls;
}

const JsTypeLibrary& loadBuiltinJsTypes()
{
    // A repeated call returns the library as loaded.
    if (library.typesByName)
        return library;
    emptyCollection = newJsCollection(false);
    emptyList = newJsNodeList(false);
    library.typesByName = newJsCollection(false);
    library.globalObjects = newJsCollection(false);
    library.typesById = newJsCollection(false);
    // Object comes first because descriptors that name no base inherit from objectType; the
    // top-level object follows because the tables add their globals to it.
    registerJsType(jsbuiltin::objectDescriptor, String("Object"), String("3"));
    library.objectType = static_cast<JsClass*>(library.typesById->get(0));
    registerJsType(jsbuiltin::topLevelDescriptor, String("_topLevelObject"), String("65"));
    library.topLevelObject = static_cast<JsClass*>(library.typesById->get(library.typesById->size() - 1));
    library.topLevelObject->setBuiltin(false);
    loadJsTypeTable(jsbuiltin::coreTable);
    loadJsTypeTable(jsbuiltin::domCoreTable);
    loadJsTypeTable(jsbuiltin::htmlDomTable);
    // The three aliases share the class of id "5", which is looked up after the tables above have
    // been loaded.
    JsClass* number = lookupJsType(String("5"));
    for (const char* alias : {"4", "61", "64"})
        library.typesById->put(String(alias), number);
    library.topLevelObject->setBuiltin(true);
    loadJsTypeTable(jsbuiltin::browserTypes);
    return library;
}

// Collections handed out earlier, the empty ones included, are invalid afterwards; a later load
// builds everything anew.
void unloadBuiltinJsTypes()
{
    delete library.typesByName;
    delete library.globalObjects;
    delete library.typesById;
    delete emptyCollection;
    delete emptyList;
    // Reset before plainTypes is cleared, so a type lookup made while classes are being destroyed
    // gives null instead of using a deleted collection.
    library = JsTypeLibrary();
    plainTypes.clear();
    emptyCollection = nullptr;
    emptyList = nullptr;
}

const JsTypeLibrary& jsTypeLibrary()
{
    return library;
}

JsClass* lookupJsType(const String& id)
{
    if (!library.typesById)
        return nullptr;
    return static_cast<JsClass*>(library.typesById->find(id));
}

JsClass* lookupJsTypeByName(const String& name)
{
    if (!library.typesByName)
        return nullptr;
    return static_cast<JsClass*>(library.typesByName->find(name));
}

// An unknown name and a class without an id both give the empty text, not a null one.
String getJsTypeIdByName(const String& name)
{
    JsClass* cls = lookupJsTypeByName(name);
    if (!cls || cls->typeId().isNull())
        return String::emptyString();
    return cls->typeId();
}

// Positions are those of typesById, aliases included; the text is null while no library is loaded.
String jsTypeIdAt(int position)
{
    return library.typesById ? library.typesById->keyAt(position) : String();
}

// Null until the library is loaded. The collection is shared and deleted on unloading, so callers
// must not keep it beyond that.
const JsCollection* emptyJsCollection()
{
    return emptyCollection;
}

const JsNodeList* emptyJsNodeList()
{
    return emptyList;
}
