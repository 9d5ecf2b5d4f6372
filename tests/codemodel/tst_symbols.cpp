// Symbols, tables, members, classes, packages with lazily loaded entries, and deltas.

#include "ClassFileBuilder.h"
#include "MisplacedNestedClasses.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TypeArgument.h"
#include "codemodel/TypeParameterInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Exercises the symbol model from its tables up to classes read from disk. Small helpers build
// loose fields, methods and classes; tests put them into tables, link them by setting parent by
// hand, and compare lookups, printed texts and orderings with plain string results. The
// ClassEntries fixture writes real class files and follows an entry from its stub to the loaded
// class and back. Delta tests share the program-wide symbols lock and listener list: changes are
// made inside a lock scope, the queue is read once that scope has closed, and each listener is
// removed again by its test.
QString q(const String& s)
{
    return s.toCString();
}

// The field has no parent, so a table files it without a scope. A test that wants a scope must set
// parent before adding the field, as the scope range test does.
FieldInfoRef field(const char* name, int kind = JavaType::Int)
{
    return FieldInfoRef(new FieldInfo(String(name), JavaModifiers(), JavaType(kind)));
}

// Parameters and return type come from the descriptor alone, and a text that is no method
// descriptor throws out of here (MethodTexts relies on that). The default flags give a public
// method.
MethodInfoRef method(const char* name, const char* descriptor, uint16_t flags = 0x0001)
{
    MethodInfoRef m(new MethodInfo(String(name), JavaModifiers::fromAccessFlags(flags)));
    m->setDescriptor(String(descriptor));
    return m;
}

// Sets just the qualified name: parent and package stay unset, so tests that need a class in its
// place link it themselves.
ClassInfoRef makeClass(const char* dotted)
{
    ClassInfoRef cls(new ClassInfo());
    cls->setQualifiedName(QualifiedName(String(dotted)));
    return cls;
}

TEST(SymbolsTable, AddGroupsAndOrders)
{
    SymbolsTable table;
    // Three separate objects with one name: the table tells entries apart by object, so adding a
    // twice is refused while b and c are kept beside it.
    FieldInfoRef a = field("x"), b = field("x"), c = field("x");
    EXPECT_TRUE(table.add(LSymbolRef(a)));
    EXPECT_FALSE(table.add(LSymbolRef(a)));
    EXPECT_EQ(table.getCount(), 1);
    EXPECT_TRUE(table.add(LSymbolRef(b)));
    EXPECT_TRUE(table.add(LSymbolRef(c)));
    std::vector<uint32_t> orders;
    for (auto& e : table)
        orders.push_back(e.first.order);
    // Entries of one name are numbered from 1 in the order they were added. The refused second add
    // of a used up no number, or the list would have a gap.
    EXPECT_EQ(orders, (std::vector<uint32_t>{1, 2, 3}));
    // Where add answers false for a symbol already held, addUnique throws a C string.
    EXPECT_THROW(table.addUnique(LSymbolRef(a)), const char*);
    EXPECT_EQ(table.remove(LSymbolRef(b)), 1);
    EXPECT_EQ(table.getCount(), 2);
}

TEST(SymbolsTable, MatchingModeAndParentMirror)
{
    SymbolsTable parent;
    // A table built with a parent passes its additions and removals on to it, which the parent's
    // count shows: 1 after the one accepted add and 0 after clear.
    SymbolsTable table(&parent);
    MethodInfoRef f1 = method("f", "(Ljava/util/List;)V");
    MethodInfoRef f2(new MethodInfo(String("f"), JavaModifiers()));
    // The parameter's type is the bare name List, while f1 has java.util.List. The two objects
    // differ, so only a comparison of signatures can find them equal.
    f2->newParameter(JavaModifiers(), String::sharedNull(), JavaType::fromString(String("List")));
    // The second argument switches add from comparing objects to comparing declarations; under it
    // a method that matches one already held is refused.
    EXPECT_TRUE(table.add(LSymbolRef(f1), 1));
    EXPECT_FALSE(table.add(LSymbolRef(f2), 1)) << "f(List) matches f(java.util.List)";
    EXPECT_EQ(parent.getCount(), 1);
    table.clear();
    EXPECT_EQ(parent.getCount(), 0);
    SymbolsTable emptyParent;
    // Here the parent loses its entry first, so the child clears an entry that its parent no
    // longer has. The parent's count must stay at 0 and the call must not fail.
    SymbolsTable child(&emptyParent);
    child.add(LSymbolRef(field("y")));
    emptyParent.clear();
    child.clear(); // the parent is empty: not touched
    EXPECT_EQ(emptyParent.getCount(), 0);
}

TEST(SymbolsTable, PrefixAndNeighbourSearches)
{
    SymbolsTable table;
    for (const char* n : {"get", "getName", "gez", "put"})
        table.add(LSymbolRef(field(n)));
    // The range is half open, as with standard containers. In key order the names run get,
    // getName, gez, put; gez falls outside because its third letter differs from the prefix.
    auto range = table.prefixRange(String("get"));
    std::vector<QString> names;
    for (auto it = range.first; it != range.second; ++it)
        names.push_back(it->first.name);
    EXPECT_EQ(names, (std::vector<QString>{"get", "getName"}));
    auto empty = table.prefixRange(String(""));
    EXPECT_EQ(empty.first, empty.second);
    // getX is not in the table. N sorts before X and X before the z of gez at the place where they
    // part, so getName is the last name at or before it.
    EXPECT_EQ(q(table.findAtOrBefore(String("getX"))->name), QStringLiteral("getName"));
    // Every name held sorts after "a", so there is no entry to step back to and the answer is
    // null.
    EXPECT_FALSE(table.findAtOrBefore(String("a")));
    EXPECT_EQ(q(table.findFirstWithPrefix(String("ge"))->name), QStringLiteral("get"));
    EXPECT_FALSE(table.findFirstWithPrefix(String("x")));
    EXPECT_THROW(table.get(String()), const char*);
}

TEST(SymbolsTable, ScopeRangesAndTheFirstEntriesOfAName)
{
    SymbolsTable table;
    // The classes serve purely as scopes, so their addresses matter and not their members. The
    // vector keeps them alive while the table's keys point at them.
    std::vector<ClassInfoRef> owners{makeClass("p.A"), makeClass("p.B"), makeClass("p.C")};
    std::vector<FieldInfoRef> held;
    auto add = [&](const char* name, CodeUnit* parent) {
        FieldInfoRef f = field(name);
        f->parent = parent;
        table.add(LSymbolRef(f));
        held.push_back(f);
    };
    // Names that share their first four characters, in several scopes and without one.
    for (const ClassInfoRef& owner : owners)
        for (const char* name : {"size", "sizes", "siz", "size"})
            add(name, owner.get());
    // This brings the entries named size to seven: two in each of the three classes and one
    // without a scope. The limits 7 and 6 below depend on that total.
    add("size", nullptr);
    add("sizf", owners[1].get());

    // For each scope the expected list is made the slow way, by walking all entries of the name
    // and keeping those of the scope. scopeRange must give the same objects in the same order.
    for (const CodeUnit* scope : {static_cast<const CodeUnit*>(owners[0].get()), static_cast<const CodeUnit*>(owners[1].get()),
                                  static_cast<const CodeUnit*>(owners[2].get()), SymbolsTable::noScope}) {
        auto whole = table.equalRange(String("size"));
        std::vector<const LSymbol*> expected;
        for (auto it = whole.first; it != whole.second; ++it)
            if (it->first.scope == scope)
                expected.push_back(it->second.get());
        auto range = table.scopeRange(String("size"), scope);
        std::vector<const LSymbol*> found;
        for (auto it = range.first; it != range.second; ++it)
            found.push_back(it->second.get());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(found.size(), scope == SymbolsTable::noScope ? 1u : 2u);
    }
    // The class is gone when this statement ends, which does no harm: its address is used during
    // the search alone, and the returned iterators belong to the table.
    auto none = table.scopeRange(String("size"), makeClass("p.D").get());
    EXPECT_EQ(none.first, none.second);

    std::vector<SymbolsTable::Map::const_iterator> first;
    EXPECT_TRUE(table.firstOfName(String("size"), 7, first)) << "all seven fit";
    ASSERT_EQ(first.size(), 7u);
    auto whole = table.equalRange(String("size"));
    EXPECT_EQ(first.front()->second.get(), whole.first->second.get());
    first.clear();
    // With a limit of 6 against seven entries the result is false, yet the first six are still
    // handed over. True means that the list is complete, not that something was found.
    EXPECT_FALSE(table.firstOfName(String("size"), 6, first));
    EXPECT_EQ(first.size(), 6u);
    first.clear();
    // sizeX shares its first four letters with size, so a search that stopped at those letters
    // would wrongly find entries. A name with no entries counts as complete: true with an empty
    // list.
    EXPECT_TRUE(table.firstOfName(String("sizeX"), 3, first));
    EXPECT_TRUE(first.empty());
}

// Names whose order tells the key comparison's steps apart: the first four units, zeros,
// prefixes, '$' (the flat names of nested classes), units beyond Latin-1 and surrogates.
std::vector<QString> keyOrderCases()
{
    // Two groups deserve care when this list is changed. "a" followed by four zero units has the
    // same first four units as "a" filled up with zeros, so the length must decide between them.
    // And 0xFFFF read as a signed 16-bit number is -1, which would put it before 0x7FFF.
    return {QString(),
            QStringLiteral("a"),
            QStringLiteral("b"),
            QStringLiteral("ab"),
            QStringLiteral("abc"),
            QStringLiteral("abcd"),
            QStringLiteral("abcde"),
            QStringLiteral("abcdf"),
            QStringLiteral("abcdef"),
            QStringLiteral("abce"),
            QStringLiteral("abcdz"),
            QStringLiteral("m123"),
            QStringLiteral("m1234"),
            QStringLiteral("m12345"),
            QString(QChar(u'a')) + QChar(u'\0'),
            QString(QChar(u'a')) + QChar(u'\0') + QChar(u'\0') + QChar(u'\0') + QChar(u'\0'),
            QString(QChar(u'a')) + QChar(u'\0') + QChar(u'\0') + QChar(u'\0') + QChar(u'x'),
            QStringLiteral("abcd") + QChar(char16_t(0xFFFF)),
            QStringLiteral("abcd") + QChar(char16_t(0x7FFF)),
            QString(QChar(char16_t(0xD800))) + QStringLiteral("bcd"),
            QStringLiteral("A$B"),
            QStringLiteral("A$"),
            QStringLiteral("A$B$C"),
            QStringLiteral("A$BC"),
            QStringLiteral("A$B0"),
            QStringLiteral("AB"),
            QStringLiteral("Nested$C1$C2"),
            QStringLiteral("Nested$C1$C10"),
            QStringLiteral("Nested$C1"),
            QStringLiteral("A$") + QChar(char16_t(0x00DC)),
            QStringLiteral("A$") + QChar(char16_t(0xD835)) + QChar(char16_t(0xDD18)),
            QStringLiteral("A$") + QChar(char16_t(0xFF55))};
}

// The table's key order is the names' code-unit order (then scope, then order) whatever
// the lengths: names that share their first four code units, shorter names that are
// prefixes, names with zero code units where a shorter name has none, and code units above
// the signed 16-bit range.
TEST(SymbolsTable, KeysOrderNamesByTheirCodeUnits)
{
    const std::vector<QString> names = keyOrderCases();
    const SymbolsTable::KeyLess less;
    const CodeUnit* scope = SymbolsTable::noScope;
    for (const QString& x : names)
        for (const QString& y : names) {
            // The reference order: a view of char16_t compares unsigned code units and then
            // lengths. The views borrow the characters of the strings in names, which outlive
            // them.
            const std::u16string_view xs(reinterpret_cast<const char16_t*>(x.constData()), size_t(x.size()));
            const std::u16string_view ys(reinterpret_cast<const char16_t*>(y.constData()), size_t(y.size()));
            // Same scope, but order 1 against order 2. Equal texts are therefore decided by the
            // order number, which makes a come before b and is why equality counts as less in the
            // first check and not in the second.
            const SymbolsTable::Key a(x, scope, 1);
            const SymbolsTable::Key b(y, scope, 2);
            EXPECT_EQ(less(a, b), xs < ys || (xs == ys)) << x.toStdString() << " / " << y.toStdString();
            EXPECT_EQ(less(b, a), xs > ys) << x.toStdString() << " / " << y.toStdString();
        }
}

// A text as a chain whose parts end at the given cuts (increasing, within the text).
NameChainRef chainOf(const QString& text, const std::vector<qsizetype>& cuts)
{
    NameChainRef chain;
    qsizetype from = 0;
    // Each link points to the one before it and holds only its own piece. For "abcdef" with cuts 2
    // and 5 the pieces are "ab", "cde" and "f"; the first link has a null outer link.
    for (qsizetype cut : cuts) {
        chain = NameChainRef(new NameChain(chain, text.mid(from, cut - from)));
        from = cut;
    }
    // The remainder becomes the last link even if it is empty, so a chain has one part more than
    // there are cuts and no cuts give a single part.
    return NameChainRef(new NameChain(chain, text.mid(from)));
}

// Every text kept whole, in one part, and cut in two at each place and in three at a few:
// the keys of the chains order as the joined texts would, against each other and against
// whole-text keys, through the first four units and across the cuts.
TEST(SymbolsTable, ChainedKeysOrderAsTheirJoinedTexts)
{
    const std::vector<QString> names = keyOrderCases();
    struct Form
    {
        QString text;
        SymbolsTable::Key key;
    };
    const CodeUnit* scope = SymbolsTable::noScope;
    // The repeated cut in {3, 3} makes an empty middle part, and {1, 2} spreads the first four
    // units over three parts.
    const std::vector<std::vector<qsizetype>> cutSets = {{1, 2}, {2, 5}, {3, 3}, {1, 6}};
    std::vector<Form> forms;
    for (const QString& name : names) {
        forms.push_back({name, SymbolsTable::Key(name, scope, 1)});
        forms.push_back({name, SymbolsTable::Key(chainOf(name, {}), scope, 1)});
        // Cut 0 gives an empty first part and a cut at the full length an empty last one; neither
        // may change how the key orders.
        for (qsizetype cut = 0; cut <= name.size(); ++cut)
            forms.push_back({name, SymbolsTable::Key(chainOf(name, {cut}), scope, 1)});
        // Cuts increase, so looking at the last one is enough. A text of five units takes {1, 2},
        // {2, 5} and {3, 3} but not {1, 6}, which would reach past its end.
        for (const std::vector<qsizetype>& cuts : cutSets)
            if (cuts.back() <= name.size())
                forms.push_back({name, SymbolsTable::Key(chainOf(name, cuts), scope, 1)});
    }
    const SymbolsTable::KeyLess less;
    for (const Form& x : forms) {
        // ASSERT rather than EXPECT: every form is compared with every other, and one wrong
        // comparison would otherwise flood the output.
        ASSERT_EQ(x.key.text(), x.text);
        ASSERT_EQ(x.key.length(), x.text.size());
        // The first four units of a chained key must equal those of the joined text, since they
        // are compared ahead of the rest. A part shorter than four units has to be filled up from
        // the next.
        ASSERT_EQ(x.key.headUnits(), SymbolsTable::Key::headOf(x.text)) << x.text.toStdString();
        ASSERT_TRUE(x.key.sameText(x.text)) << x.text.toStdString();
        const std::u16string_view xs(reinterpret_cast<const char16_t*>(x.text.constData()), size_t(x.text.size()));
        for (const Form& y : forms) {
            const std::u16string_view ys(reinterpret_cast<const char16_t*>(y.text.constData()), size_t(y.text.size()));
            // The same text under order 2, while x keeps order 1. Equal texts, a form met with
            // itself included, are thus decided by the order number in a known direction.
            const SymbolsTable::Key b = y.key.at(scope, 2);
            ASSERT_EQ(less(x.key, b), xs <= ys) << x.text.toStdString() << " / " << y.text.toStdString();
            ASSERT_EQ(less(b, x.key), xs > ys) << x.text.toStdString() << " / " << y.text.toStdString();
            ASSERT_EQ(x.key.sameText(y.key), xs == ys) << x.text.toStdString() << " / " << y.text.toStdString();
            ASSERT_EQ(x.key.sameText(y.text), xs == ys) << x.text.toStdString() << " / " << y.text.toStdString();
        }
    }
}

// A package table of class entries, some keyed by chains (nested classes) and some by whole
// texts: walks, searches and removals answer as a table of whole texts does.
TEST(SymbolsTable, ChainedEntriesAnswerAsWholeTexts)
{
    // The parts of each flat name; one part: an entry keyed by its whole text.
    const std::vector<std::vector<QString>> flatNames = {
        {"Outer"},
        {"Outer", "$Inner"},
        {"Outer", "$Inner", "$Deep"},
        {"Outer$Inner0"},
        {"Outer", "$Inner", "$1Local"},
        {"Outer$In"},
        {"Outer", "$I"},
        {"Odd$Top"},
        {"Odd$Top", "$In"},
        {"Ou"},
        {"Ou", "$T"},
        {"Outer", QStringLiteral("$") + QChar(char16_t(0x00DC))},
        {QStringLiteral("Outer$") + QChar(char16_t(0xD835)) + QChar(char16_t(0xDD18))},
        {"Outer", QStringLiteral("$") + QChar(char16_t(0xFF55))},
    };
    // chained holds entries keyed as flatNames says, whole holds the same names keyed by plain
    // text. The second is the yardstick for walks and searches, so both must receive the same
    // names in the same order.
    SymbolsTable chained, whole;
    std::vector<ClassEntryRef> entries;
    std::vector<QString> texts;
    for (const auto& parts : flatNames) {
        // Each entry builds links of its own, so Outer in one chain and Outer in another are equal
        // text but different objects. Chains that really share links are tested in
        // ChainsOfOneNestCompareAsTheirTexts.
        NameChainRef chain;
        QString text;
        for (const QString& part : parts) {
            chain = NameChainRef(new NameChain(chain, part));
            text += part;
        }
        ClassEntryRef entry = parts.size() > 1 ? ClassEntryRef(new ClassEntry(nullptr, chain)) : ClassEntryRef(new ClassEntry(nullptr, String(text)));
        EXPECT_EQ(q(entry->getFlatName()), text);
        EXPECT_TRUE(chained.add(LSymbolRef(entry)));
        EXPECT_TRUE(whole.add(LSymbolRef(new ClassEntry(nullptr, String(text)))));
        entries.push_back(entry);
        texts.push_back(text);
    }
    // A null answer becomes an empty text, so two searches that both find nothing compare equal
    // without a null being followed.
    auto flatOf = [](const LSymbolRef& symbol) { return symbol ? q(ClassEntryRef(symbol)->getFlatName()) : QString(); };
    auto textsOf = [](SymbolsTable& table, SymbolsTable::Range range) {
        std::vector<QString> out;
        for (auto it = range.first; it != range.second; ++it)
            out.push_back(it->first.text());
        return out;
    };
    EXPECT_EQ(textsOf(chained, {chained.begin(), chained.end()}), textsOf(whole, {whole.begin(), whole.end()}));
    std::vector<std::pair<String, LSymbolRef>> a, b;
    chained.sortedEntries(a);
    whole.sortedEntries(b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(q(a[i].first), q(b[i].first));
    // Some prefixes end inside a part and others at the edge of one: "Outer$Inner$" needs two
    // parts and the start of a third to match, and "Q" matches nothing.
    for (const char* prefix : {"O", "Ou", "Outer", "Outer$", "Outer$In", "Outer$Inner$", "Odd$", "Q"})
        EXPECT_EQ(textsOf(chained, chained.prefixRange(String(prefix))), textsOf(whole, whole.prefixRange(String(prefix)))) << prefix;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        // Pointers are compared, not texts, so finding a different entry with a similar name would
        // not pass.
        EXPECT_EQ(chained.get(String(texts[i])).get(), entries[i].get());
        EXPECT_EQ(chained.findAtOrBefore(String(texts[i])).get(), entries[i].get());
        // '!' sorts below letters and digits, so the probe lies just behind the name and before
        // its nested classes. "Outer$!" comes after Outer and before Outer$I, and stepping back
        // from it must end at Outer.
        const String after(texts[i] + QStringLiteral("$!"));
        EXPECT_EQ(flatOf(chained.findAtOrBefore(after)), flatOf(whole.findAtOrBefore(after)));
        EXPECT_EQ(flatOf(chained.findFirstWithPrefix(String(texts[i]))), flatOf(whole.findFirstWithPrefix(String(texts[i]))));
        std::vector<SymbolsTable::Map::const_iterator> first;
        EXPECT_TRUE(chained.firstOfName(String(texts[i]), 4, first));
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0]->second.get(), entries[i].get());
        // A slot asked for by a chain of the same text is the entry's, whichever way it is keyed.
        const NameChainRef sameText = chainOf(texts[i], {qsizetype(texts[i].size() / 2)});
        // findSlot hands out the place in the table that holds the entry, so the pointer is
        // followed once to reach the symbol. The chain is cut at half length, Outer into "Ou" and
        // "ter", and so need not match the way the entry was split.
        EXPECT_EQ(chained.findSlot(SymbolsTable::noScope, sameText)->get(), entries[i].get());
        EXPECT_EQ(chained.findSlot(SymbolsTable::noScope, String(texts[i]), nullptr)->get(), entries[i].get());
    }
    // One name stops a letter short of an entry and the next runs one unit past it; get must take
    // neither as a match.
    EXPECT_FALSE(chained.get(String("Outer$Inner$Dee")));
    EXPECT_FALSE(chained.get(String("Outer$Inner$Deep$")));
    EXPECT_EQ(chained.getCount(), int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // Exactly one entry goes per call, although several names begin with the text of the one
        // removed. A removal that matched by prefix would give a higher count.
        EXPECT_EQ(chained.remove(LSymbolRef(entries[i])), 1) << texts[i].toStdString();
        EXPECT_FALSE(chained.get(String(texts[i]))) << texts[i].toStdString();
    }
    EXPECT_TRUE(chained.isEmpty());
}

// The chains of one nest share their outer links; two of them compare as their joined texts
// would, whatever their depths, wherever they part, and when one part starts with the other
// ("$N1" beside "$N12", "$" beside "$A").
TEST(SymbolsTable, ChainsOfOneNestCompareAsTheirTexts)
{
    const std::vector<QString> parts = {"$N1", "$N12", "$N2", "$", "$A", "", "$N1$", "A"};
    // A fixed seed gives the same chains in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<NameChainRef> chains = {NameChainRef(new NameChain(NameChainRef(), QStringLiteral("N")))};
    // A long spine with short branches off it at every depth, and branches of branches.
    for (int i = 0; i < 400; ++i) {
        // One step in three lengthens the newest chain and the others branch off a random one.
        // from refers into the vector itself; the new link is complete before push_back may move
        // the elements, and this order must be kept.
        const NameChainRef& from = i % 3 == 0 ? chains.back() : chains[random() % chains.size()];
        chains.push_back(NameChainRef(new NameChain(from, parts[random() % parts.size()])));
    }
    NameChainRef spine = chains.front();
    for (int i = 0; i < 300; ++i) {
        // The spine cycles through the first three parts, $N1, $N12 and $N2, and ends 300 links
        // below its root. Keeping some stages of it gives pairs in which one chain is the outer
        // part of the other at very different depths.
        spine = NameChainRef(new NameChain(spine, parts[size_t(i) % 3]));
        if (i % 37 == 0)
            chains.push_back(spine);
    }
    chains.push_back(spine);
    // Two comparisons may return numbers of different size for the same order, so only their signs
    // are compared.
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    for (const NameChainRef& a : chains) {
        const QString ta = a->text();
        for (const NameChainRef& b : chains) {
            const QString tb = b->text();
            ASSERT_EQ(sign(NameChain::compare(*a, *b)), sign(QStringView(ta).compare(QStringView(tb))))
                << ta.left(40).toStdString() << " / " << tb.left(40).toStdString() << " " << ta.size() << " " << tb.size();
        }
    }
}

TEST(SymbolsTable, PackagePrefixSearch)
{
    SimplePackageOwner owner;
    owner.findOrCreatePackage(String("java"));
    owner.findOrCreatePackage(String("java.util"));
    SymbolsTable& index = owner.packages;
    // The answer is the longest known package that leads the name on whole components:
    // java.util.List gives java.util although java is there too.
    EXPECT_EQ(q(findPackagePrefix(index, String("java.util.List"))->name), QStringLiteral("java.util"));
    EXPECT_EQ(q(findPackagePrefix(index, String("java"))->name), QStringLiteral("java"));
    SimplePackageOwner only;
    only.findOrCreatePackage(String("java"));
    // javax begins with the letters of java but is another component, so a plain comparison of
    // prefixes would give a wrong hit here.
    EXPECT_FALSE(findPackagePrefix(only.packages, String("javax")));
}

TEST(SymbolsTable, LastByPosition)
{
    SymbolsTable table;
    FieldInfoRef a = field("a"), b = field("b");
    table.add(LSymbolRef(a));
    table.add(LSymbolRef(b));
    EXPECT_EQ(table.findLastByPosition().get(), a.get()) << "all on line 0: the first entry stays";
    a->line = 3;
    a->column = 5;
    b->line = 3;
    b->column = 9;
    // Lines are equal, so the columns decide: 9 is behind 5.
    EXPECT_EQ(table.findLastByPosition().get(), b.get());
}

TEST(Members, MethodTexts)
{
    MethodInfoRef size = method("size", "()I");
    // The body is made up from the return type: an int method returns 0 so that the text is
    // complete Java, while a void one, as run below, has empty braces. TextNoBody leaves the
    // braces off.
    EXPECT_EQ(q(size->toSourceText(0)), QStringLiteral("public int size()\r\n{\r\nreturn 0;\r\n}"));
    EXPECT_EQ(q(size->toSourceText(TextNoBody)), QStringLiteral("public int size()"));
    MethodInfoRef run = method("run", "()V");
    EXPECT_EQ(q(run->toSourceText(0)), QStringLiteral("public void run()\r\n{\r\n}"));
    MethodInfoRef m = method("m", "(ILjava/lang/String;)V");
    // A descriptor carries no parameter names, so they are numbered by position, starting at a1.
    EXPECT_EQ(q(m->toSourceText(TextNoBody)), QStringLiteral("public void m(int a1, java.lang.String a2)"));
    EXPECT_TRUE(q(m->getDisplayName()).endsWith(QLatin1String("(int, java.lang.String)")));
    // The key has the name and parameter types but no modifiers and no return type.
    EXPECT_EQ(q(m->getSignatureKey()), QStringLiteral("m(int, java.lang.String)"));
    // "I" describes a plain int and has no parameter list. The refusal arrives as a thrown bool,
    // so a handler for std::exception would not catch it.
    EXPECT_THROW(method("bad", "I"), bool);

    ClassInfoRef cls = makeClass("p.C");
    MethodInfoRef ctor = method("<init>", "(I)V");
    // A constructor is displayed under the simple name of its class, which is found through
    // parent; its own name, <init>, does not appear.
    ctor->parent = cls.get();
    EXPECT_EQ(q(ctor->getDisplayName()), QStringLiteral("C(int)"));
    EXPECT_EQ(q(ctor->toDeclarationString(0)), QStringLiteral("public "));
}

TEST(Members, MatchingAndComparison)
{
    MethodInfoRef list = method("f", "(Ljava/util/List;)V");
    MethodInfoRef shortList(new MethodInfo(String("f"), JavaModifiers()));
    shortList->newParameter(JavaModifiers(), String::sharedNull(), JavaType::fromString(String("List")));
    MethodInfoRef arrayList(new MethodInfo(String("f"), JavaModifiers()));
    arrayList->newParameter(JavaModifiers(), String::sharedNull(), JavaType::fromString(String("ArrayList")));
    EXPECT_TRUE(list->matches(*shortList));
    // List is the tail of ArrayList, but only whole name components count, so the two types do not
    // match.
    EXPECT_FALSE(shortList->matches(*arrayList));
    EXPECT_FALSE(method("f", "(I)V")->matches(*method("f", "(J)V")));
    // Type arguments are part of a parameter's text.
    auto type = [](const char* name, std::vector<antlr_improved::RefCount<TypeArgument>> arguments = {}) {
        JavaType t = JavaType::fromString(String(name));
        if (!arguments.empty())
            t.firstArgument = arguments[0];
        if (arguments.size() > 1)
            t.secondArgument = arguments[1];
        return t;
    };
    // With a keyword the result is a wildcard with a bound and t is not used; without one it is
    // the plain type t. A call for "? extends Number" therefore passes an empty JavaType first.
    auto argument = [](const JavaType& t, const char* keyword = nullptr, const JavaType& bound = JavaType()) {
        antlr_improved::RefCount<TypeArgument> a(new TypeArgument());
        if (keyword) {
            a->wildcard = String("?");
            a->boundKeyword = String(keyword);
            a->bound = bound;
        } else {
            a->type = t;
        }
        return a;
    };
    auto taking = [](const JavaType& t) {
        MethodInfoRef m(new MethodInfo(String("g"), JavaModifiers()));
        m->newParameter(JavaModifiers(), String::sharedNull(), t);
        return m;
    };
    const JavaType string = type("String");
    const JavaType listOfString = type("List", {argument(string)});
    const JavaType mapOfLists = type("Map", {argument(string), argument(type("List", {argument(JavaType(), "extends", type("Number"))}))});
    EXPECT_EQ(q(taking(mapOfLists)->getParameterListText(true, false)), QStringLiteral("(Map<String, List<? extends Number>>)"));
    EXPECT_TRUE(taking(listOfString)->matches(*taking(type("List", {argument(string)}))));
    EXPECT_TRUE(taking(mapOfLists)->matches(*taking(type("Map", {argument(string), argument(type("List", {argument(JavaType(), "extends", type("Number"))}))}))));
    EXPECT_TRUE(taking(type("java.util.List", {argument(string)}))->matches(*taking(listOfString)));
    EXPECT_FALSE(taking(listOfString)->matches(*taking(type("List", {argument(type("Integer"))}))));
    // List<String> and the raw List do not match: a missing argument is a difference, not a
    // wildcard.
    EXPECT_FALSE(taking(listOfString)->matches(*taking(type("List"))));
    // The first arguments agree and only the second differs, so a comparison that stopped after
    // one argument would fail here.
    EXPECT_FALSE(taking(type("Map", {argument(string), argument(type("Integer"))}))->matches(*taking(type("Map", {argument(string), argument(type("Long"))}))));
    EXPECT_FALSE(taking(type("List", {argument(JavaType(), "extends", type("Number"))}))->matches(*taking(type("List", {argument(JavaType(), "super", type("Number"))}))));
    // Comparing or copying a declaration of another class is a bad cast; a subclass is taken.
    EXPECT_THROW(field("a")->equals(*method("a", "()V")), std::bad_cast);
    EXPECT_THROW(method("a", "()V")->copyFrom(*field("a")), std::bad_cast);
    EnumInfo constants;
    EXPECT_TRUE(makeClass("p.E")->matches(constants));
    EXPECT_NO_THROW(makeClass("p.E")->equals(constants));
    // With true as the last argument the names are left out, so f(int) and g(int) compare equal;
    // with false the names count and the result is no longer 0.
    EXPECT_EQ(compareMethods(*method("f", "(I)V"), *method("g", "(I)V"), true), 0);
    EXPECT_NE(compareMethods(*method("f", "(I)V"), *method("g", "(I)V"), false), 0);
}

TEST(Members, FieldAndTypeParameterTexts)
{
    JavaModifiers m;
    m.set(JavaModifiers::Static);
    m.set(JavaModifiers::Final);
    FieldInfoRef max(new FieldInfo(String("MAX"), m, JavaType(JavaType::Int)));
    // The initializer is itself a FieldInfo whose name holds the text of the expression.
    max->setInitializer(new FieldInfo(String("10"), JavaModifiers(), JavaType(JavaType::NoType)));
    // the initializer prints through toString; a field named "10" of no type prints "10;"
    EXPECT_TRUE(q(max->toSourceText(0)).startsWith(QLatin1String("static final int MAX = ")));
    TypeParameterInfo t(String("T"), String("Comparable<T>"));
    EXPECT_EQ(q(t.getDisplayName()), QStringLiteral("T extends Comparable<T>"));
}

TEST(Symbols, QualifierPrefixAndTopLevelClass)
{
    SimplePackageOwner owner;
    PackageInfo* p = owner.findOrCreatePackage(String("java.util"));
    ClassInfoRef map = makeClass("java.util.Map");
    map->parent = p;
    ClassInfoRef entry = makeClass("java.util.Map.Entry");
    entry->parent = map.get();
    FieldInfoRef f = field("key");
    f->parent = entry.get();
    // The prefix is gathered by climbing the parents, field to Entry to Map to package, and ends
    // in a dot so that a member name can follow directly.
    EXPECT_EQ(q(f->getQualifierPrefix()), QStringLiteral("java.util.Map.Entry."));
    MethodInfoRef m = method("get", "()V");
    m->parent = entry.get();
    EXPECT_EQ(m->getTopLevelClass(), map.get());
    EXPECT_EQ(p->getTopLevelClass(), nullptr);
    // A class directly in a package has no owner unit, whereas a member's owner is its class. Code
    // that climbs by owner must therefore be ready for null at the top level.
    EXPECT_EQ(map->getOwnerUnit(), nullptr);
    EXPECT_EQ(m->getOwnerUnit(), entry.get());
    FieldInfoRef parameter = field("x");
    parameter->parent = m.get();
    // The parent is a method here, and a parameter cannot be reached by a qualified name, so the
    // prefix is empty.
    EXPECT_EQ(q(parameter->getQualifierPrefix()), QString());
    // Starting from -1 shows that the call really writes both values: a package has no extent and
    // reports 0, 0.
    int line = -1, column = -1;
    p->getEndPosition(line, column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);
}

TEST(Symbols, DeclaringReusesMatchingSymbolsAndSweepsStaleOnes)
{
    ClassInfoRef cls = makeClass("p.Gen");
    DeltaRef recorded;
    DeltaQueue queue;
    addDeltaListener(&queue);
    {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        // The cycle of a re-parse: existing members are aged, each declaration found makes its
        // member current again, and those still aged at the end are swept. The three steps must
        // stay in this order inside one modification.
        cls->ageMembers();
        cls->addField(LSymbolRef(field("a")));
        cls->addField(LSymbolRef(field("b")));
        cls->removeStaleMembers();
    }
    // The test keeps its own references, so b can still be examined after the sweep has taken it
    // out of the class.
    LSymbolRef a = cls->fields.get(String("a"));
    LSymbolRef b = cls->fields.get(String("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->generation, GenerationDeclared);
    // Other classes of the program (a loaded JDK) may have members of these names too.
    auto inMemberIndex = [](const LSymbolRef& symbol) {
        auto range = getGlobalMemberIndex().equalRange(symbol->name);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.get() == symbol.get())
                return true;
        return false;
    };
    EXPECT_TRUE(inMemberIndex(a)) << "class members feed the member index";
    // Discards what the first round reported; otherwise the delta read below would mix the first
    // declarations with the changes of the second round.
    queue.clear();
    {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        cls->ageMembers();
        // A new object with another type is offered, but the member already held is kept and
        // updated. References to it stay valid, and the delta lists it as changed rather than as
        // removed and added.
        cls->addField(LSymbolRef(field("a", JavaType::Long)));
        cls->removeStaleMembers();
    }
    // Read after the lock's scope has closed, because the delta is published when the modification
    // ends.
    recorded = queue.pop();
    removeDeltaListener(&queue);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(cls->fields.get(String("a")).get(), a.get());
    EXPECT_FALSE(cls->fields.get(String("b")));
    EXPECT_FALSE(inMemberIndex(b));
    EXPECT_TRUE(inMemberIndex(a));
    EXPECT_EQ(recorded->changed, (Delta::SymbolSet{a}));
    EXPECT_EQ(recorded->removed, (Delta::SymbolSet{b}));
    EXPECT_TRUE(recorded->added.empty());
}

TEST(Symbols, SystemSymbolsAreRemovedWithoutRecords)
{
    SymbolsTable table;
    FieldInfoRef quiet = field("q");
    // This flag is the one difference that decides the outcome: both fields leave the table, but
    // only the one without it is reported as removed.
    quiet->systemFlag = true;
    quiet->generation = GenerationDeclared;
    table.add(LSymbolRef(quiet));
    FieldInfoRef loud = field("l");
    table.add(LSymbolRef(loud));
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // A plain WriteLock does not open or publish a delta by itself, so the test does both by hand.
    beginDelta();
    ageTableMembers(table);
    removeStaleTableMembers(table);
    DeltaQueue queue;
    // Adding the listener this late is enough, since listeners are served at publication and not
    // while records are made.
    addDeltaListener(&queue);
    publishDelta();
    removeDeltaListener(&queue);
    DeltaRef d = queue.pop();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->removed, (Delta::SymbolSet{loud}));
    EXPECT_EQ(table.getCount(), 0);
}

TEST(Classes, SubtypesMatchWholeNamesAndOnlyObjectIsUniversal)
{
    ClassInfoRef cls = makeClass("p.A");
    cls->setSuperclassName(QualifiedName(String("Foo")));
    cls->addInterfaceName(QualifiedName(String("q.Bar")));
    EXPECT_FALSE(cls->getSuperclass()) << "Foo does not resolve";
    // The supposed supertype is the first argument and the class asked about the second. The
    // superclass was not resolved, so the written name is compared with the end of the qualified
    // one: Foo fits both Foo and a.b.Foo.
    EXPECT_TRUE(isSubtypeOf(*makeClass("Foo"), *cls));
    EXPECT_TRUE(isSubtypeOf(*makeClass("a.b.Foo"), *cls));
    EXPECT_TRUE(isSubtypeOf(*makeClass("x.q.Bar"), *cls));
    EXPECT_FALSE(isSubtypeOf(*makeClass("MyObject"), *cls)) << "a name ending in Object is not Object";
    EXPECT_FALSE(isSubtypeOf(*makeClass("a.bFoo"), *cls)) << "names match on whole components";
    EXPECT_FALSE(isSubtypeOf(*makeClass("oo"), *cls));
    EXPECT_TRUE(isSubtypeOf(*makeClass("java.lang.Object"), *cls));
}

TEST(Classes, SourceTextAndFlatNames)
{
    ClassInfoRef cls = makeClass("A");
    cls->modifiers.set(JavaModifiers::Public);
    cls->addInterfaceName(QualifiedName(String("I")));
    cls->addInterfaceName(QualifiedName(String("J")));
    // Class texts break lines with "\n" alone, while the method texts above use "\r\n".
    EXPECT_EQ(q(cls->toSourceText(0)), QStringLiteral("public class A implements I, J\n{\n}"));

    SimplePackageOwner owner;
    PackageInfo* p = owner.findOrCreatePackage(String("p"));
    ClassInfoRef outer = makeClass("p.Outer");
    outer->parent = p;
    outer->package = p;
    ClassInfoRef inner = makeClass("p.Outer.Inner");
    inner->parent = outer.get();
    // The flat name is built from the parents and not from the dotted name: Outer gives the first
    // part and Inner adds "$Inner".
    EXPECT_EQ(inner->computeFlatChain(&p->classes)->text(), QStringLiteral("Outer$Inner"));
    ClassInfoRef anonymous(new ClassInfo());
    anonymous->setName(String(""));
    anonymous->parent = outer.get();
    EXPECT_EQ(anonymous->computeFlatChain(&p->classes)->text(), QStringLiteral("Outer$1"));
    EXPECT_THROW(inner->setScopeParent(p), const char*);
}

TEST(Deltas, MergeFoldsNewerIntoOlder)
{
    ClassInfoRef gone = makeClass("p.Gone");
    // An aged class stands for one that was not declared again since the older delta recorded it.
    gone->generation = GenerationAged;
    MethodInfoRef m = method("m", "()V");
    m->parent = gone.get();
    FieldInfoRef x = field("x");
    Delta older, newer;
    older.added = {LSymbolRef(x), LSymbolRef(m), LSymbolRef(gone)};
    newer.removed = {LSymbolRef(x)};
    newer.detached = {LSymbolRef(x), LSymbolRef(x)};
    // The result is written into the first argument. x was added and later removed, so it leaves
    // added and remains in removed alone.
    Delta::merge(older, newer);
    EXPECT_TRUE(older.added.empty()) << "x was removed later; m and its class were not declared again";
    EXPECT_EQ(older.removed, (Delta::SymbolSet{LSymbolRef(x)}));
    ASSERT_EQ(older.detached.size(), 3u);
    // The class that vanished moves from added to the front of detached, ahead of the symbols the
    // newer delta brought.
    EXPECT_EQ(older.detached[0].get(), gone.get());
}

TEST(Deltas, QueueHoldsOneMergedDeltaAndDetachedOnlyIsDropped)
{
    DeltaQueue queue;
    // Popping an empty queue gives a null reference, not an error, and callers have to test for
    // it.
    EXPECT_FALSE(queue.pop());
    addDeltaListener(&queue);
    FieldInfoRef x = field("x");
    SymbolsLockState& lock = getSymbolsLockState();
    for (int round = 0; round < 2; ++round) {
        // The lock lives for one pass of the loop, so each round publishes a delta of its own. The
        // queue folds the second into the first, which leaves one delta where x is removed and no
        // longer added.
        SymbolsLockState::ModificationLock modification(lock);
        if (round == 0)
            recordAdded(x.get());
        else
            recordRemoved(x.get());
    }
    {
        SymbolsLockState::ModificationLock modification(lock);
        recordDetached(x.get());
    }
    removeDeltaListener(&queue);
    EXPECT_EQ(queue.size(), 1u);
    DeltaRef d = queue.pop();
    EXPECT_TRUE(d->added.empty());
    EXPECT_EQ(d->removed, (Delta::SymbolSet{LSymbolRef(x)}));
    EXPECT_TRUE(d->detached.empty()) << "a delta with only detached symbols reaches nobody";
}

// Records made while no modification is open are not lost when the next one begins.
TEST(Deltas, BeginningKeepsAnUnpublishedDelta)
{
    SymbolsLockState& lock = getSymbolsLockState();
    FieldInfoRef early = field("early");
    {
        SymbolsLockState::WriteLock write(lock);
        // Nothing publishes this delta before the lock is given back, so the record is still
        // waiting when the next modification starts.
        beginDelta();
        recordAdded(early.get());
    }
    DeltaQueue queue;
    addDeltaListener(&queue);
    {
        SymbolsLockState::ModificationLock modification(lock); // begins again
    }
    removeDeltaListener(&queue);
    DeltaRef d = queue.pop();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->added.count(LSymbolRef(early)), 1u);
}

// Every test gets a fresh temporary folder as its class path, holding package p with a plain
// class, a class nested in it and a file that cannot be read. The entries are registered by path
// alone; reading waits until a test asks for a class.
class ClassEntries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClassFileBuilder outer;
        outer.thisClass = outer.classRef("p/Outer");
        outer.methods.push_back(outer.member(1, "run", "()V"));
        ClassFileBuilder inner;
        inner.thisClass = inner.classRef("p/Outer$Inner");
        inner.fields.push_back(inner.member(1, "value", "I"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("p")));
        write(QStringLiteral("p/Outer.class"), outer.build());
        write(QStringLiteral("p/Outer$Inner.class"), inner.build());
        // Six bytes end before the header of a class file is complete, so reading this file fails.
        write(QStringLiteral("p/Broken.class"), {0xCA, 0xFE, 0xBA, 0xBE, 0, 0});
        // The class path is set before anything is registered, as the position of a root in this
        // list decides which of several locations wins.
        owner.classPath = {String(dir.path())};
        package = owner.findOrCreatePackage(String("p"));
        package->addLocation(String(dir.path()));
        package->considerLocation(PackageOwner::FolderLocation, String(dir.path() + QStringLiteral("/p")));
        for (const char* f : {"Outer.class", "Outer$Inner.class", "Broken.class"})
            package->registerClassFile(String(dir.path()), String(dir.path() + QStringLiteral("/p/") + QLatin1String(f)));
    }
    void write(const QString& relative, const std::vector<uint8_t>& bytes)
    {
        QFile f(dir.path() + QLatin1Char('/') + relative);
        // The ASSERT macros leave the function with a plain return, so write has to stay void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    // Members are destroyed in reverse order of declaration, so owner goes before the folder that
    // its entries point into is deleted.
    QTemporaryDir dir;
    SimplePackageOwner owner;
    // Borrowed: owner holds the package, and this pointer is good for as long as owner lives.
    PackageInfo* package = nullptr;
};

TEST_F(ClassEntries, DetailsLoadOnFirstUse)
{
    ClassEntryRef entry = package->findEntry(String("Outer"));
    ASSERT_TRUE(entry);
    // Finding an entry reads nothing yet, so it still answers with its stub. The call to findClass
    // loads the file, and from then on the same entry answers with the class.
    EXPECT_EQ(entry->getClassOrStub().get(), static_cast<LSymbol*>(entry->stub.get()));
    ClassInfoRef outer = package->findClass(String("Outer"));
    ASSERT_TRUE(outer);
    EXPECT_EQ(entry->getClassOrStub().get(), static_cast<LSymbol*>(outer.get()));
    EXPECT_EQ(outer->package, package);
    EXPECT_EQ(q(outer->originPath), dir.path());
    EXPECT_TRUE(outer->methods.get(String("run")));

    ClassInfoRef inner = package->findEntry(String("Outer$Inner"))->getClassInfo();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->parent, outer.get()) << "a nested class hangs below its enclosing class";
    EXPECT_EQ(outer->findMemberClass(String("Inner")).get(), static_cast<LSymbol*>(inner.get()));
    // The dotted name is followed step by step: Outer is found in the package, then Inner among
    // its member classes.
    EXPECT_EQ(resolveClassName(package, QualifiedName(String("Outer.Inner")), nullptr).get(), inner.get());
    EXPECT_EQ(resolveClassName(outer.get(), QualifiedName(String("p.Outer")), &owner.packages).get(), outer.get());
}

TEST_F(ClassEntries, BrokenClassFileGivesNullAndTheEntryStays)
{
    ClassEntryRef broken = package->findEntry(String("Broken"));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->getClassInfo()) << "an ordinary failed lookup returns null";
    // The reason for the failure stays on the entry, since the null result carries none.
    EXPECT_FALSE(broken->lastLoadError.isEmpty());
    EXPECT_FALSE(package->findClass(String("Missing")));
}

TEST_F(ClassEntries, AnonymousStubsStayOutOfTheClassIndex)
{
    // No such file was written by SetUp. Registering works all the same, because it goes by the
    // name and does not open the file.
    ClassEntryRef anonymous = package->registerClassFile(String(dir.path()), String(dir.path() + QStringLiteral("/p/Outer$1.class")));
    EXPECT_FALSE(anonymous->stub->indexed);
    // The stub's name is what follows the last '$' without its leading digits: "1Local" becomes
    // "Local".
    EXPECT_EQ(q(ClassEntry::stubNameOf(String("Outer$1Local"))), QStringLiteral("Local"));
    ClassEntryRef outer = package->findEntry(String("Outer"));
    EXPECT_TRUE(outer->stub->indexed);
    EXPECT_THROW(outer->setFileName(String("Foo.java")), const char*);
}

TEST_F(ClassEntries, ReleasedEntryNoLongerLoadsAndEntriesInUseStay)
{
    ClassEntryRef entry = package->findEntry(String("Outer"));
    // A use pins the entry in its package: removing all classes of its root must pass it by until
    // dropUse is called.
    entry->addUse();
    package->removeClassesOf(String(dir.path()));
    EXPECT_EQ(package->findEntry(String("Outer")).get(), entry.get()) << "an entry in use is not deleted under its user";
    entry->dropUse();
    entry->release();
    EXPECT_FALSE(entry->getClassInfo());
    // Even a direct order to read the file has no effect after release, so a late caller cannot
    // bring the class back.
    entry->readClassFile(entry->fileName);
    EXPECT_FALSE(entry->details);
}

TEST_F(ClassEntries, FolderRootBeatsLaterArchive)
{
    // A separate owner with paths that need not exist: locations are ranked by their place in
    // classPath, and the disk is not needed. "/first" comes before "/second.jar" and wins,
    // although the archive is offered first.
    SimplePackageOwner o;
    o.classPath = {String("/first"), String("/second.jar")};
    PackageInfo* pk = o.findOrCreatePackage(String("a.b"));
    pk->considerLocation(PackageOwner::ArchiveLocation, String("/second.jar"));
    pk->considerLocation(PackageOwner::FolderLocation, String("/first/a/b"));
    EXPECT_EQ(pk->locationKind, PackageOwner::FolderLocation);
    // Offering the archive again must not displace the better location, so the order of the offers
    // has no influence.
    pk->considerLocation(PackageOwner::ArchiveLocation, String("/second.jar"));
    EXPECT_EQ(q(pk->locationPath), QStringLiteral("/first/a/b"));
    // A root folder, once set, takes over from the location found: the package name a.b is
    // appended to it as a/b.
    pk->rootFolder = String("/src");
    EXPECT_EQ(q(pk->getLocation()), QStringLiteral("/src/a/b"));
}

} // namespace

namespace {

TEST(Symbols, ChildAtExcludesTheStartAndIncludesTheEnd)
{
    SymbolsTable table;
    FieldInfoRef child = field("c");
    child->position = PositionRecord{3, 5, 7, 2};
    table.add(LSymbolRef(child));
    EXPECT_FALSE(findChildAtInTable(table, 3, 5, false));
    EXPECT_EQ(findChildAtInTable(table, 3, 6, false).get(), child.get());
    EXPECT_EQ(findChildAtInTable(table, 7, 2, false).get(), child.get());
    EXPECT_FALSE(findChildAtInTable(table, 7, 3, false));
    child->line = 3;
    child->column = 5;
    // memberContainsPosition goes by the name and not by the extent above: column 5 with length 1
    // covers columns 5 and 6, and 7 is outside.
    child->nameLength = 1;
    EXPECT_EQ(memberContainsPosition(3, 5, CodeUnitRef(child)).get(), child.get()) << "a member's extent includes both ends";
    EXPECT_EQ(memberContainsPosition(3, 6, CodeUnitRef(child)).get(), child.get());
    EXPECT_FALSE(memberContainsPosition(3, 7, CodeUnitRef(child)));
    FieldInfoRef a = field("a"), b = field("b");
    a->line = 0;
    b->line = 4;
    EXPECT_TRUE(declaredBefore(*a, *b)) << "with one line 0 only the lines count";
}

} // namespace

namespace {

TEST_F(ClassEntries, SourceClassTakesPrecedenceOverTheClassFile)
{
    ClassInfoRef source(new ClassInfo());
    // Marks the class as coming from a source; with the flag set it would count as read from a
    // class file.
    source->fromClassFile = 0;
    source->setQualifiedName(QualifiedName(String("p.Outer")));
    source->parent = package;
    // The package answers with the class that it holds, which need not be the object passed in.
    // Later calls, above all the unregistering, must use the returned one.
    ClassInfoRef held = package->registerSourceClass(source);
    ASSERT_TRUE(held);
    ClassEntryRef entry = package->findEntry(String("Outer"));
    EXPECT_EQ(entry->getClassInfo().get(), held.get());
    EXPECT_FALSE(entry->attachBinary(ClassInfoRef(new ClassInfo()), nullptr)) << "sources win over class files";
    entry->loadClassDetails(false);
    EXPECT_EQ(entry->details.get(), held.get()) << "the class file is not read while a source class is held";

    package->unregisterSourceClass(held);
    // The fallback happens on demand: the entry outlived the source class, and this request makes
    // it read the file.
    ClassInfoRef binary = entry->getClassInfo();
    ASSERT_TRUE(binary) << "without the source class the class file is read again";
    EXPECT_TRUE(binary->fromClassFile);
    EXPECT_TRUE(binary->methods.get(String("run")));
}

// A nested class read from a class file hangs in its enclosing class's class and its stub
// stands there for the lookups. Whatever road lets the enclosing class go, nothing of the
// nested class stays in it (the class let go is freed), and the lookups find the nested class
// again in the enclosing class that comes.
TEST_F(ClassEntries, TheEnclosingClassLetGoTakesNothingOfItsNestedClassWithIt)
{
    QTemporaryDir earlier;
    ASSERT_TRUE(QDir(earlier.path()).mkpath(QStringLiteral("p")));
    ASSERT_TRUE(QFile::copy(dir.path() + QStringLiteral("/p/Outer.class"), earlier.path() + QStringLiteral("/p/Outer.class")));
    struct Road
    {
        const char* name;
        std::function<void()> letGo;
        bool foundAfter;
    };
    // The roads run one after another on the same package and build on each other: the third
    // brings in the second root, and the last deletes the files of both. Changing their order
    // changes what they test.
    const Road roads[] = {
        {"the package's classes are read anew", [&] { package->resetLoadedClasses(); }, true},
        {"the enclosing class alone is dropped", [&] { package->findEntry(String("Outer"))->dropBinaryDetails(); }, true},
        {"the enclosing class's file is found earlier on the class path",
         [&] {
             // The new root is put in front before its file is registered, so the same class found
             // there outranks the one already loaded.
             owner.classPath = {String(earlier.path()), String(dir.path())};
             package->addLocation(String(earlier.path()));
             package->registerClassFile(String(earlier.path()), String(earlier.path() + QStringLiteral("/p/Outer.class")));
         },
         true},
        {"a source of the enclosing class comes and goes",
         [&] {
             ClassInfoRef source(new ClassInfo());
             source->fromClassFile = 0;
             source->setQualifiedName(QualifiedName(String("p.Outer")));
             source->parent = package;
             package->unregisterSourceClass(package->registerSourceClass(source));
         },
         true},
        {"the enclosing class's files go with their roots while the nested class is in use",
         [&] {
             ClassEntryRef inner = package->findEntry(String("Outer$Inner"));
             // Without this use the nested entry would go together with the classes of its root,
             // and the case of a nested class left without its enclosing class would not arise.
             inner->addUse();
             ASSERT_TRUE(QFile::remove(earlier.path() + QStringLiteral("/p/Outer.class")));
             ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/p/Outer.class")));
             package->removeClassesOf(String(earlier.path()));
             package->removeClassesOf(String(dir.path()));
             EXPECT_FALSE(package->findEntry(String("Outer")));
             inner->dropUse();
         },
         false},
    };
    // Taken once and kept for all roads, so the checks below also show that the nested class keeps
    // its entry while enclosing classes come and go.
    ClassEntryRef innerEntry = package->findEntry(String("Outer$Inner"));
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Resolving loads both classes and hangs the nested one into the enclosing one again. Each
        // road needs that starting state, or there would be nothing to let go.
        ASSERT_TRUE(resolveClassName(package, QualifiedName(String("Outer.Inner")), nullptr));
        ASSERT_EQ(misplacedNestedClasses(*package), std::vector<std::string>{});
        road.letGo();
        EXPECT_EQ(misplacedNestedClasses(*package), std::vector<std::string>{});
        const ClassInfoRef inner = resolveClassName(package, QualifiedName(String("Outer.Inner")), nullptr);
        if (!road.foundAfter) {
            EXPECT_FALSE(inner);
            EXPECT_FALSE(innerEntry->getClassInfo()) << "an entry kept for its user answers no class without its enclosing class";
            continue;
        }
        const ClassInfoRef outer = package->findClass(String("Outer"));
        ASSERT_TRUE(inner && outer);
        EXPECT_EQ(inner->parent, outer.get());
        // The stub has to move along with the class: if it still pointed at the enclosing class
        // that was let go, lookups by way of the stub would follow a stale parent.
        EXPECT_EQ(innerEntry->stub->parent, outer.get());
        EXPECT_EQ(outer->findMemberClass(String("Inner")).get(), static_cast<LSymbol*>(inner.get()));
        EXPECT_TRUE(inner->fields.get(String("value")));
        EXPECT_EQ(misplacedNestedClasses(*package), std::vector<std::string>{});
    }
}

// A class declared many times over in one package: whichever declarations go, in whatever
// order, the class of the name is the earliest declaration left, and the entry goes with
// the last one.
TEST_F(ClassEntries, TheEarliestDeclarationLeftIsTheClass)
{
    const auto ascending = [](int n) {
        std::vector<int> order(size_t(n), 0);
        std::iota(order.begin(), order.end(), 0);
        return order;
    };
    const auto descending = [&](int n) {
        std::vector<int> order = ascending(n);
        std::reverse(order.begin(), order.end());
        return order;
    };
    const auto evenFirst = [&](int n) {
        std::vector<int> order = ascending(n);
        // The stable form keeps the order within both halves, so a hundred go as 0, 2, ... 98 and
        // then 1, 3, ... 99. This leaves gaps all through the list before the rest is removed.
        std::stable_partition(order.begin(), order.end(), [](int i) { return i % 2 == 0; });
        return order;
    };
    struct Row
    {
        const char* name;
        int declarations;
        // Must name each declaration from 0 to declarations - 1 once, since the last removal is
        // expected to take the entry away.
        std::vector<int> removals;
    };
    const Row rows[] = {
        {"three, the first goes first", 3, ascending(3)},
        {"three, the middle goes first", 3, {1, 0, 2}},
        {"three, the last goes first", 3, {2, 0, 1}},
        {"a hundred, in order", 100, ascending(100)},
        {"a hundred, backwards", 100, descending(100)},
        {"a hundred, every second first", 100, evenFirst(100)},
    };
    // Each call offers a new object under the same name and returns what the package holds for it;
    // the position of that result in held is its rank by age.
    const auto declare = [&] {
        ClassInfoRef cls(new ClassInfo());
        cls->fromClassFile = 0;
        cls->setQualifiedName(QualifiedName(String("p.Many")));
        cls->parent = package;
        return package->registerSourceClass(cls);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ClassInfoRef> held;
        for (int i = 0; i < row.declarations; ++i)
            held.push_back(declare());
        // A sorted set, so its first element is the earliest declaration left. With removals 1, 0,
        // 2 the expected class is 0 after the first removal and 2 after the second, and then none.
        std::set<int> left;
        for (int i = 0; i < row.declarations; ++i) {
            ASSERT_TRUE(held[size_t(i)]);
            left.insert(i);
        }
        ASSERT_EQ(package->findClass(String("Many")).get(), held[0].get());
        for (int gone : row.removals) {
            package->unregisterSourceClass(held[size_t(gone)]);
            left.erase(gone);
            SCOPED_TRACE("declaration " + std::to_string(gone) + " went");
            if (left.empty()) {
                EXPECT_FALSE(package->findEntry(String("Many")));
            } else {
                ASSERT_EQ(package->findClass(String("Many")).get(), held[size_t(*left.begin())].get());
            }
        }
    }
    // A declaration that comes after the first went is one more beside the class.
    ClassInfoRef first = declare(), second = declare();
    package->unregisterSourceClass(first);
    ClassInfoRef third = declare();
    // The declaration left over is not reused for the new one. second is now the older of the two,
    // so it stays the class of the name until it goes too.
    EXPECT_NE(third.get(), second.get());
    EXPECT_EQ(package->findClass(String("Many")).get(), second.get());
    package->unregisterSourceClass(second);
    EXPECT_EQ(package->findClass(String("Many")).get(), third.get());
    package->unregisterSourceClass(third);
    EXPECT_FALSE(package->findEntry(String("Many")));
}

// A check remembers its lookups over the short breaks in which it gives the model lock back.
// Whatever another thread does with the lock in such a break must make it look again: a writer
// may have added the class that a remembered lookup did not find.
TEST_F(ClassEntries, RememberedLookupsSurviveABreakOnlyWhenNobodyHeldTheLock)
{
    ClassInfoRef later(new ClassInfo());
    later->fromClassFile = 0;
    later->setQualifiedName(QualifiedName(String("p.Later")));
    later->parent = package;
    ClassInfoRef held; // the package's class made from it
    struct Row
    {
        const char* name;
        std::function<void()> inBreak; // run on another thread while the lock is free
        bool kept;
        bool foundAfter;
    };
    // The row that adds the class has to come last, because the class stays in the package and the
    // earlier rows expect not to find it.
    const Row rows[] = {
        {"nobody takes the lock", [] {}, true, false},
        {"a reader holds it", [] { SymbolsLockState::WriteLock other(getSymbolsLockState()); }, false, false},
        {"a writer adds the class",
         [&] {
             SymbolsLockState::ModificationLock other(getSymbolsLockState());
             held = package->registerSourceClass(later);
         },
         false, true},
    };
    const QualifiedName laterName(String("Later"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ASSERT_TRUE(lock.isLocked());
        // The lookups are not handed the memo, but they fill it while it exists, as isEmpty shows
        // below. It is declared after the lock and is therefore destroyed while the lock is still
        // in scope.
        LookupMemo memo;
        EXPECT_FALSE(resolveClassName(package, laterName, nullptr));
        EXPECT_TRUE(resolveClassName(package, QualifiedName(String("Outer")), nullptr));
        EXPECT_FALSE(memo.isEmpty());

        // The memo is told before the lock is given back, and told again once it has been retaken.
        // Both calls are made while holding the lock, so a change by another thread falls between
        // them and can be noticed.
        memo.noteRelease();
        lock.unlock();
        // join makes sure that the other thread is done before the lock is taken again; otherwise
        // its work might fall outside the break.
        std::thread(row.inBreak).join();
        ASSERT_TRUE(lock.relock());
        memo.noteRetake();

        EXPECT_EQ(memo.isEmpty(), !row.kept);
        const ClassInfoRef after = resolveClassName(package, laterName, nullptr);
        ASSERT_EQ(bool(after), row.foundAfter);
        // held is null until the last row fills it, so one comparison covers the miss in the first
        // two rows and the very class in the third.
        EXPECT_EQ(after.get(), held.get());
        EXPECT_TRUE(resolveClassName(package, QualifiedName(String("Outer")), nullptr));
    }
    package->unregisterSourceClass(held);
}

} // namespace

namespace {

TEST(Classes, AMissInTheClassScopeIsNull)
{
    ClassInfoRef cls = makeClass("p.C");
    cls->addField(LSymbolRef(field("present")));
    EXPECT_TRUE(cls->lookupIdentifierInTheSameScope(String("present"), CodeUnit::KindField, 0, false));
    // The inner check sees the null and the outer one that nothing was thrown: a miss in a class
    // is an ordinary answer.
    EXPECT_NO_THROW(EXPECT_FALSE(cls->lookupIdentifierInTheSameScope(String("missing"), 7, 0, false)));
    SimplePackageOwner owner;
    PackageInfo* p = owner.findOrCreatePackage(String("p"));
    EXPECT_FALSE(p->lookupIdentifierInTheSameScope(String("C"), CodeUnit::KindField, 0, true)) << "no class kind wanted";
    EXPECT_FALSE(p->lookupIdentifierInTheSameScope(String("Nothing"), CodeUnit::KindClass, 0, true));
}

} // namespace

TEST(Symbols, APendingDeltaKeepsTheClassesOfItsMembersAlive)
{
    ClassInfoRef cls = makeClass("p.Replaced");
    DeltaQueue queue;
    addDeltaListener(&queue);
    LSymbolRef count;
    {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        // The returned reference is the member as the class holds it, the same symbol that the
        // delta records.
        count = cls->addField(LSymbolRef(field("count")));
    }
    removeDeltaListener(&queue);
    ASSERT_EQ(queue.size(), 1u);
    // Kept for its address alone, to compare with below, so it does not count as a reference.
    ClassInfo* const raw = cls.get();
    // Gives up the test's only reference to the class. From here on the waiting delta has to keep
    // it alive, or the member's parent would point at freed memory.
    cls = ClassInfoRef(); // a re-parse replaced the class
    // The member still leads to its class while the delta waits to be read.
    EXPECT_EQ(count->getEnclosingClass(), raw);
    DeltaRef delta = queue.pop();
    ASSERT_TRUE(delta);
    EXPECT_TRUE(delta->added.count(count));
}
