// The JavaScript type model, its references and the built-in library.

#include "JsModelTestUtil.h"

#include "webmodel/ES3WalkerBase.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsMethodType.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Checks the type model from the bottom up: collections that find members by name, the table of
// built-in types, references that make a class of their own on demand, and a class turning a
// variable into a function. Tests that need built-in types load the library before looking them up
// by id. Many checks compare pointers, because whether two routes lead to the same object is the
// rule being tested. Strings are compared through a conversion that shows null as "<null>", which
// keeps null apart from empty.
std::string utf8(const String& s)
{
    return s.isNull() ? std::string("<null>") : s.toUtf8();
}

// Members made for a collection test; the class owns them.
struct Members
{
    // Members is declared ahead of the collections in each test, so the fields outlive the raw
    // pointers the collections hold.
    JsClassRef owner{newJsClass()};
    JsField* make(const char* name)
    {
        JsField* f = owner->addMember(JsTypeRef(), false, String(name));
        return f;
    }
};

TEST(JsCollection, FindPutSetAndSort)
{
    Members m;
    JsField* first = m.make("x");
    JsField* second = m.make("y");
    JsField* other = m.make("z");
    // Renaming after creation gives two separate members called "x". It is done before the adds,
    // so the collection files both under that name.
    second->setName(String("x"));
    std::unique_ptr<JsCollection> c(newJsCollection(false));
    c->add(first);
    c->add(second);
    EXPECT_EQ(first, c->find(String("x")));
    // Replaces the first entry of the name where it stands: position 0 changes from first to
    // other, and position 1 keeps second.
    c->put(String("x"), other);
    EXPECT_EQ(other, c->get(0));
    EXPECT_EQ(second, c->get(1));
    // An empty name gives put() nothing to file under, so the size stays 2.
    c->put(String(""), first);
    EXPECT_EQ(2, c->size());

    JsField* unnamed = m.make("w");
    unnamed->setName(String::emptyString());
    // Position 2 is one past the end, so set() lengthens the collection. The unnamed member can
    // then be reached by position but not by name.
    c->set(2, unnamed);
    EXPECT_EQ(nullptr, c->find(String::emptyString()));
    EXPECT_EQ(unnamed, c->get(2));

    std::unique_ptr<JsCollection> names(newJsCollection(false));
    for (const char* n : {"Abd", "ABC", "abc", "abc"})
        names->add(m.make(n));
    names->sort();
    std::string order;
    for (int i = 0; i < names->size(); ++i)
        order += utf8(names->get(i)->getName()) + " ";
    // Four adds leave three entries, as "abc" comes up only once. Case is ignored at first, which
    // puts Abd last; names that differ only in case have the lowercase one first.
    EXPECT_EQ("abc ABC Abd ", order);
}

// A name's entries keep their order whatever the collection's size (small collections search a
// list, large ones a hash table): the first one inserted is found, a replaced one goes behind the
// others of its name, a cleared position leaves the index, and copies keep all of it.
TEST(JsCollection, EqualNamesKeepTheirOrderInSmallAndLargeCollections)
{
    for (int others : {0, 6, 15, 40}) {
        SCOPED_TRACE(others);
        Members m;
        std::unique_ptr<JsCollection> c(newJsCollection(false));
        // Half of the other members go before the two "x" entries and the rest after them. With 15
        // that is 7 before and 8 after, so the "x" entries stand at positions 7 and 8.
        for (int i = 0; i < others / 2; ++i)
            c->add(m.make(("before" + std::to_string(i)).c_str()));
        JsField* first = m.make("x");
        JsField* second = m.make("x2");
        second->setName(String("x"));
        c->add(first);
        const int firstAt = c->size() - 1;
        c->add(second);
        const int secondAt = c->size() - 1;
        for (int i = 0; i < others - others / 2; ++i)
            c->add(m.make(("after" + std::to_string(i)).c_str()));
        EXPECT_EQ(first, c->find(String("x")));

        JsField* third = m.make("x3");
        // The new member takes over first's position but queues behind second in the order of the
        // name, so position and lookup give different answers in the next two checks.
        c->put(String("x"), third);
        EXPECT_EQ(third, c->get(firstAt));
        EXPECT_EQ(second, c->find(String("x")));

        // Second was the one being found; with its position cleared, third is the only "x" left.
        c->set(secondAt, nullptr);
        EXPECT_EQ(third, c->find(String("x")));
        // With no other members there is no "after0" to look for.
        if (others > 0) {
            EXPECT_NE(nullptr, c->find(String("after0")));
        }
        EXPECT_EQ(nullptr, c->find(String("missing")));

        std::unique_ptr<JsCollection> copy(c->clone());
        EXPECT_EQ(third, copy->find(String("x")));
        std::unique_ptr<JsCollection> merged(newJsCollection(false));
        JsField* own = m.make("x4");
        own->setName(String("x"));
        merged->add(own);
        // The entries of c go behind own, so own is found ahead of third. The size grows by all of
        // c, which shows that a second "x" is not dropped.
        merged->addAll(c.get());
        EXPECT_EQ(own, merged->find(String("x")));
        EXPECT_EQ(c->size() + 1, merged->size());
    }
}

TEST(JsLibrary, EveryIdOfTheTablesIsFoundAndNoOther)
{
    loadJsLibraryForTests();
    // This list has 25 ids, and the loops below add 10, 32 and 43, so the listing has to report
    // types=110. A type added to the library must be added here as well.
    std::set<std::string> expected = {"0", "1", "2", "3", "4", "5", "6", "7", "60", "61", "64", "15", "16", "17", "18", "19",
        "65", "900", "901", "902", "903", "905", "906", "907", "970"};
    for (int id : {8, 9, 10, 11, 13, 14, 20, 21, 24, 25})
        expected.insert(std::to_string(id));
    for (int id = 28; id <= 59; ++id)
        expected.insert(std::to_string(id));
    for (int id = 70; id <= 112; ++id)
        expected.insert(std::to_string(id));
    for (const std::string& id : expected)
        EXPECT_TRUE(lookupJsType(String::fromStdString(id))) << id;
    // Gaps between the id ranges, and 113 as the first id past the last range.
    for (const char* id : {"12", "22", "23", "26", "27", "62", "63", "66", "69", "904", "113"})
        EXPECT_FALSE(lookupJsType(String(id))) << id;
    // Three ids lead to one class object, so a change made through one of them would show under
    // the others.
    EXPECT_EQ(lookupJsType(String("5")), lookupJsType(String("4")));
    EXPECT_EQ(lookupJsType(String("5")), lookupJsType(String("64")));

    // The library listing names each id once.
    std::istringstream listing(dumpJsLibrary());
    std::set<std::string> listed;
    std::string line;
    while (std::getline(listing, line)) {
        if (line.rfind("types=", 0) == 0) {
            EXPECT_EQ("types=" + std::to_string(expected.size()), line);
            continue;
        }
        // The id is the text up to the first blank; insert() reports false for an id that was
        // already listed.
        EXPECT_TRUE(listed.insert(line.substr(0, line.find(' '))).second) << line;
    }
    // Comparing whole sets catches an extra id in the listing as well as a missing one.
    EXPECT_EQ(expected, listed);
}

TEST(JsLibrary, TypesAndTextsAsTheDescriptorsSay)
{
    loadJsLibraryForTests();
    JsClass* object = lookupJsType(String("3"));
    ASSERT_TRUE(object);
    // The root of the built-in objects has a null base name, not an empty one.
    EXPECT_TRUE(object->baseTypeName().isNull());
    auto* toString = object->findMember(String("toString"));
    ASSERT_TRUE(toString);
    EXPECT_EQ("String toString()", utf8(toString->getTypeText()));
    // The description puts the type behind the call, after a tab, while the type text above puts
    // it in front.
    EXPECT_EQ("toString()\tString", utf8(toString->getDescription()));

    // Window sees the globals first, then its own members.
    JsClass* window = lookupJsType(String("15"));
    ASSERT_TRUE(window);
    EXPECT_EQ("toString", utf8(window->getFieldCollection()->get(0)->getName()));
    EXPECT_EQ("Infinity", utf8(window->getFieldCollection()->get(1)->getName()));
    for (const char* global : {"escape", "eval", "Object", "String", "Date", "Math", "Boolean", "document"})
        EXPECT_TRUE(window->findMember(String(global))) << global;

    JsClass* node = lookupJsType(String("8"));
    JsField* childNodes = node->findMember(String("childNodes"));
    ASSERT_TRUE(childNodes);
    EXPECT_EQ("13", utf8(childNodes->type().typeName()));
    // The element type is the id that node itself was looked up with, so an entry of childNodes is
    // a Node again.
    EXPECT_EQ("8", utf8(childNodes->type().elementTypeName()));
    EXPECT_FALSE(childNodes->readOnly() != true);
    EXPECT_FALSE(node->findMember(String("nodeValue"))->readOnly());
    EXPECT_EQ("Node appendChild(newChild)", utf8(node->findMember(String("appendChild"))->getTypeText()));

    JsClass* form = lookupJsType(String("51"));
    EXPECT_TRUE(form->findMember(String("elements"))->readOnly());
    EXPECT_FALSE(form->findMember(String("name"))->readOnly());

    JsField* concat = lookupJsType(String("7"))->findMember(String("concat"));
    EXPECT_EQ("concat(array1,array2,...)\tArray", utf8(concat->getDescription()));
    JsField* stringFn = lookupJsType(String("65"))->findMember(String("String"));
    EXPECT_EQ("String()\tString", utf8(stringFn->getDescription()));
    EXPECT_EQ("void", utf8(describeJsType(lookupJsType(String("60")))));
}

TEST(JsTypeRef, OwnClassOfABuiltinTypeLeavesTheBuiltinAlone)
{
    loadJsLibraryForTests();
    JsClass* number = lookupJsType(String("5"));
    // Counted before the reference is resolved, so the checks below can tell whether the shared
    // built-in class was touched.
    const int numberFields = number->getFieldCollection()->size();
    const int numberMembers = numberFields + number->getMethodCollection()->size();
    JsClassRef owner(newJsClass());
    JsField* member = owner->addMember(JsTypeRef(String("5")), false, String("n"));
    // Resolving lazily makes a new class based on "5" instead of handing out the shared one, so a
    // script can add members to its own number.
    JsClass* own = member->type().resolveLazily();
    ASSERT_TRUE(own && own != number);
    EXPECT_EQ("5", utf8(own->baseTypeName()));
    EXPECT_EQ("UserObject", utf8(own->getTypeName()));
    EXPECT_EQ("", utf8(own->getTypeText()));
    // The fields and the methods of the built-in class both arrive in the new class's field
    // collection.
    EXPECT_EQ(numberMembers, own->getFieldCollection()->size());
    // Once bound to its own class, the reference no longer carries the id; that is now the base
    // name of the class.
    EXPECT_EQ("", utf8(member->type().typeName()));
    own->addMember(JsTypeRef(String("0")), false, String("extra"));
    EXPECT_EQ(numberFields, number->getFieldCollection()->size());
    EXPECT_FALSE(number->findMember(String("extra")));
    // A null name is a caller's error and throws a plain text, while an empty name just means no
    // type and gives a null pointer.
    EXPECT_THROW(JsTypeRef(String()).resolve(), const char*);
    EXPECT_EQ(nullptr, JsTypeRef(String::emptyString()).resolve());
}

TEST(JsTypeRef, CopyOfABoundReferenceFollowsItsSource)
{
    loadJsLibraryForTests();
    JsClassRef owner(newJsClass());
    JsField* member = owner->addMember(JsTypeRef(String("3")), false, String("o"));
    // Copied before the member has a class of its own. The class made afterwards must still be
    // seen through the copy.
    JsTypeRef copy(member->type());
    JsClass* made = member->type().resolveLazily();
    EXPECT_EQ(made, copy.resolve());
}

TEST(JsClass, AddMethodOverAVariableMovesTheMember)
{
    loadJsLibraryForTests();
    JsClassRef scope(newJsClass());
    JsField* v = scope->addMember(JsTypeRef(String("3")), false, String("f"));
    JsClass* oldClass = v->type().resolveLazily();
    // A second reference keeps the old class alive for the checks below, whatever becomes of the
    // member's type.
    JsClassRef keepOld(oldClass);
    JsField* f = scope->addMethod(JsTypeRef(String("60")), false, String("f"), String("a"));
    // The same field object goes on as the function, so pointers to the variable stay valid; it
    // only moves from the field to the method collection.
    EXPECT_EQ(v, f);
    EXPECT_EQ(f, scope->getMethodCollection()->find(String("f")));
    EXPECT_EQ(nullptr, scope->getFieldCollection()->find(String("f")));
    auto* fn = dynamic_cast<JsMethodType*>(f->type().resolve());
    ASSERT_TRUE(fn);
    EXPECT_NE(static_cast<JsClass*>(fn), oldClass);
    // The object class is kept by the scope, not turned into a function.
    EXPECT_EQ(JsNode::ObjectKind, oldClass->kind());
    // One of these references is keepOld, so at least one more holder must exist.
    EXPECT_GE(keepOld.useCount(), 2);

    JsField* self = fn->getThisMember();
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->readOnly());
    EXPECT_TRUE(self->type().hasFlag(JsTypeRef::MergeOnAssign));
}

TEST(JsText, QuotedStrings)
{
    // A lone quote cannot be both the opening and the closing one, so two characters are the
    // minimum.
    EXPECT_FALSE(isQuotedString(String("'")));
    EXPECT_FALSE(isQuotedString(String("'a\"")));
    EXPECT_TRUE(isQuotedString(String("''")));
    // The outer quotes go, and the escaped quote inside loses its backslash.
    EXPECT_EQ("a\"b", utf8(unquoteString(String("\"a\\\"b\""))));
    EXPECT_THROW(isQuotedString(String()), const char*);
}

} // namespace
