#pragma once

#include "codemodel/LSymbol.h"
#include "codemodel/NameChain.h"
#include "codemodel/QualifiedName.h"
#include "foundation/RefArray.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class PackageInfo;
class ClassInfo;

// The one container of named symbols: an ordered multimap from (name, scope, order)
// to a counted symbol, with an optional parent table that mirrors every addition
// and removal (class member tables feed the global member index this way).
class SymbolsTable
{
public:
    struct Key
    {
        Key(QString n, const CodeUnit* s, uint32_t o) : name(std::move(n)), scope(s), order(o), head(headOf(name)) {}
        // A key whose text is the chain's (name stays empty): the nested classes of a package.
        Key(const NameChainRef& text, const CodeUnit* s, uint32_t o) : scope(s), order(o), chained(1), link(text.data())
        {
            link->ref.ref();
        }
        Key(const Key& other) : name(other.name), scope(other.scope), order(other.order), chained(other.chained), head(other.head)
        {
            if (chained)
                link->ref.ref();
        }
        Key(Key&& other) noexcept
            : name(std::move(other.name)), scope(other.scope), order(other.order), chained(std::exchange(other.chained, 0u)),
              head(std::exchange(other.head, 0))
        {
        }
        Key& operator=(Key&& other) noexcept
        {
            swap(other);
            return *this;
        }
        Key& operator=(const Key& other)
        {
            Key copy(other);
            swap(copy);
            return *this;
        }
        ~Key()
        {
            if (chained && !link->ref.deref())
                delete link;
        }
        // The same text with another scope and order (the bounds of a group).
        Key at(const CodeUnit* s, uint32_t o) const
        {
            Key k(*this);
            k.scope = s;
            k.order = o;
            return k;
        }
        bool isChained() const { return chained != 0; }
        // The whole text (joined for a chained key).
        QString text() const { return chained ? link->text() : name; }
        uint64_t headUnits() const { return chained ? link->head() : head; }
        qsizetype length() const { return chained ? link->length() : name.size(); }
        // Three-way comparison of the texts, unit by unit.
        int compareText(const Key& other) const;
        bool sameText(const Key& other) const;
        bool sameText(const QString& other) const;

        QString name;                    // empty for a chained key: see text()
        const CodeUnit* scope = nullptr; // null: stands for every scope of the name
        mutable uint32_t order = 1;      // renumbered in place; relative order is kept
        // 1: the text is link's and name is empty. Sits in the room after order, and link
        // shares head's: a key is no larger for it.
        uint32_t chained = 0;
        union
        {
            // The first four code units of the name, big-endian and zero-padded: compares
            // like the name's start, so most comparisons end on one integer test.
            uint64_t head = 0;
            const NameChain* link; // when chained, holding a reference
        };

        static constexpr qsizetype HeadUnits = 4;

        static uint64_t headOf(const QString& text)
        {
            uint64_t h = 0;
            const qsizetype n = text.size();
            for (qsizetype i = 0; i < HeadUnits; ++i)
                h = (h << 16) | (i < n ? text[i].unicode() : 0u);
            return h;
        }

    private:
        void swap(Key& other)
        {
            std::swap(name, other.name);
            std::swap(scope, other.scope);
            std::swap(order, other.order);
            std::swap(chained, other.chained);
            std::swap(head, other.head);
        }
    };
    static_assert(sizeof(Key) == sizeof(QString) + 3 * sizeof(void*), "a key: name, scope, order and head");
    struct KeyLess
    {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const
        {
            if (Q_UNLIKELY(a.chained | b.chained)) {
                const int c = a.compareText(b);
                if (c != 0)
                    return c < 0;
            } else if (a.head != b.head) {
                return a.head < b.head;
            } else {
                // Equal heads: the first four code units agree, a shorter name's missing ones
                // counting as zeros. A name of at most four is then a prefix of the other, and the
                // lengths decide; longer names go on from the fifth code unit, as unsigned 16-bit
                // values, inline: the global indexes are large and every descent compares names
                // many times (most of them the short names of locals and parameters).
                const qsizetype na = a.name.size();
                const qsizetype nb = b.name.size();
                if (na <= Key::HeadUnits || nb <= Key::HeadUnits) {
                    if (na != nb)
                        return na < nb;
                } else {
                    std::u16string_view x(reinterpret_cast<const char16_t*>(a.name.constData()) + Key::HeadUnits, size_t(na - Key::HeadUnits));
                    std::u16string_view y(reinterpret_cast<const char16_t*>(b.name.constData()) + Key::HeadUnits, size_t(nb - Key::HeadUnits));
                    const int c = x.compare(y);
                    if (c != 0)
                        return c < 0;
                }
            }
            if (a.scope != b.scope)
                return std::less<const CodeUnit*>()(a.scope, b.scope);
            return a.order < b.order;
        }
    };
    using Map = std::multimap<Key, LSymbolRef, KeyLess>;
    using iterator = Map::iterator;
    using Range = std::pair<iterator, iterator>;

    // The scope of symbols without a parent, and of entries added in mode 2.
    static const CodeUnit* const noScope;

    explicit SymbolsTable(SymbolsTable* parent = nullptr) : parent(parent) {}
    ~SymbolsTable();
    SymbolsTable(const SymbolsTable&) = delete;
    SymbolsTable& operator=(const SymbolsTable&) = delete;

    static Key keyOf(const LSymbol& symbol);

    bool add(const LSymbolRef& symbol, int mode = 0);
    void addUnique(const LSymbolRef& symbol);
    // absent: the caller knows that member is in no table, or was not declared until just
    // now, which spares the walk the declared entries of a name declared many times.
    LSymbolRef* findSlot(const CodeUnit* scope, const String& name, const LSymbol* member, bool absent = false);
    // The slot of a name given as a chain (a nested class's flat name), entered with the
    // chain as its key when new: it sorts and answers as the joined text would.
    LSymbolRef* findSlot(const CodeUnit* scope, const NameChainRef& name);
    void replaceInChain(const LSymbolRef& symbol, bool absent = false);
    // A symbol's generation went down somewhere (aged, or made a template again): the runs of
    // declared entries the tables remember are forgotten.
    static void generationsLowered() { loweredGenerations.fetch_add(1, std::memory_order_relaxed); }
    // Fills an empty table with the members of scope in one pass, as adding each in turn
    // at the end of its name's group would (and the parent tables with them): entries of
    // one name keep the order given.
    void fillEmpty(const CodeUnit* scope, const std::vector<LSymbolRef>& members);
    int remove(const LSymbolRef& symbol);
    int remove(const LSymbol* symbol);
    int removeName(const String& name);
    // Erases the entry just before position (the one a walk has just returned).
    iterator erase(iterator position);
    void clear();
    void fillArray(RefArray<LSymbol>& array) const;
    void copyInto(SymbolsTable& destination, int filter, bool scopeless) const;
    static void insertRange(SymbolsTable& destination, int cut, Range range);
    Range equalRange(const String& name);
    // The entries of name in one scope (a symbol's parent, noScope for parentless ones), in
    // table order.
    Range scopeRange(const String& name, const CodeUnit* scope);
    // The first entries of name in table order, at most limit of them; true when they are all
    // the name has.
    bool firstOfName(const String& name, size_t limit, std::vector<Map::const_iterator>& out) const;
    Range prefixRange(const String& prefix);
    // The entries whose text is the chain's text, the separator and anything after it; the
    // chain's text is compared link by link, never joined.
    Range prefixRange(const NameChainRef& text, QChar separator);
    // The first entry whose text is not below the chain's text.
    iterator lowerBound(const NameChainRef& text);
    LSymbolRef get(const String& name) const;
    LSymbolRef findAtOrBefore(const String& name) const;
    LSymbolRef findFirstWithPrefix(const String& prefix) const;
    LSymbolRef findLastByPosition() const;
    void sortedEntries(std::vector<std::pair<String, LSymbolRef>>& out) const;

    // Keeps the first entry of each name and scope in a hash table, so that the slot of a
    // declaration is found without a descent of the map: for the tables that every re-parse
    // declares each member into again (a class's fields, methods and member classes).
    void keepGroupIndex() { groupIndexWanted = true; }

    int getCount() const { return count; }
    bool isEmpty() const { return entries.empty(); }
    SymbolsTable* getParent() const { return parent; }
    void setParent(SymbolsTable* p) { parent = p; }
    iterator begin()
    {
        declaredRun.valid = false; // the caller may change the symbols it walks
        return entries.begin();
    }
    iterator end() { return entries.end(); }
    Map::const_iterator begin() const { return entries.begin(); }
    Map::const_iterator end() const { return entries.end(); }

private:
    struct Located
    {
        iterator entry;
        bool inserted;
    };
    Located locate(const Key& key, const LSymbolRef& value, const LSymbol* probe, bool useMatches, bool spareFresh, bool nameOnlyGroup,
                   bool absent = false);
    // Every entry enters and leaves the map through these two, which keep the group index.
    iterator insertEntry(iterator hint, Key key, const LSymbolRef& value);
    iterator eraseEntry(iterator position);
    // The first entry of the key's name and scope by the group index (built when not yet
    // valid); end() when the group is empty.
    iterator firstOfGroup(const Key& key);
    Range nameRange(const QString& name);
    void enterFreshMembers(const Map& members);

    // The start of a group that the last walk for a slot passed: entries each declared when
    // passed, up to last, numbered 1 to order. The next walk of the group for a symbol that is
    // in no table goes on after it, so that a name declared thousands of times in one scope
    // costs a step per declaration, not a walk of all before. Forgotten when the table changes
    // otherwise or a generation goes down anywhere.
    struct DeclaredRun
    {
        bool valid = false;
        QString name;
        const CodeUnit* scope = nullptr;
        iterator last;
        uint32_t order = 0;
        uint64_t lowered = 0;
    };
    static std::atomic<uint64_t> loweredGenerations;

    // A group's text and scope; the text of a chained key joined.
    struct GroupView
    {
        QStringView name;
        const CodeUnit* scope;
    };
    struct GroupKey
    {
        QString name;
        const CodeUnit* scope;
    };
    struct GroupHash
    {
        using is_transparent = void;
        size_t operator()(const GroupView& group) const noexcept;
        size_t operator()(const GroupKey& group) const noexcept { return (*this)(GroupView{group.name, group.scope}); }
    };
    struct GroupEqual
    {
        using is_transparent = void;
        static GroupView view(const GroupKey& group) { return GroupView{group.name, group.scope}; }
        static GroupView view(const GroupView& group) { return group; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept
        {
            return view(a).scope == view(b).scope && view(a).name == view(b).name;
        }
    };
    using GroupIndex = std::unordered_map<GroupKey, iterator, GroupHash, GroupEqual>;

    int count = 0;
    Map entries;
    SymbolsTable* parent = nullptr;
    DeclaredRun declaredRun;
    bool groupIndexWanted = false;
    // False once the map changed in a way the index did not follow: rebuilt when next asked.
    bool groupIndexValid = false;
    std::unique_ptr<GroupIndex> groupIndex;
};

antlr_improved::RefCount<PackageInfo> findPackagePrefix(SymbolsTable& index, const String& name);
antlr_improved::RefCount<ClassInfo> resolveClassName(CodeUnit* unit, const QualifiedName& parts, SymbolsTable* index);
// True while a class name is being resolved through a scope walk on this thread: names
// resolved then see only the scopes of the units themselves.
bool isResolvingInScopeWalk();

// The two global indexes of the model: every field and method (and registered parameters
// and type parameters) by name, and every non-anonymous class stub by name.
SymbolsTable& getGlobalMemberIndex();
SymbolsTable& getGlobalClassIndex();
