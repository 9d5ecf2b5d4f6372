/*
 * Keeps nodes in a list of positions, where a cleared place may stay as null, and for JsCollection
 * also an index from names to entries. The index starts as a short list and turns into a hash once
 * that is full; several entries may share a name, and lookups take the first. Each entry records
 * the position its node had when indexed, but copying and sorting do not update it, so positionOf
 * checks it before use. Nodes are freed only by lists made as owners.
 */
#include "webmodel/JsCollection.h"

#include "webmodel/JsNode.h"

#include <algorithm>

namespace {

// Stores a node at a position, growing the vector with empty positions as needed.
void storeAt(std::vector<JsNode*>& nodes, size_t at, JsNode* node)
{
    if (at == nodes.size()) {
        // Most classes hold a few members: one allocation for the first four.
        if (nodes.capacity() == 0)
            nodes.reserve(4);
        nodes.push_back(node);
        return;
    }
    // A position past the end leaves null gaps: storing at 5 in a list of 2 makes it 6 long, with
    // 2 to 4 empty.
    if (nodes.size() < at + 1)
        nodes.resize(at + 1, nullptr);
    nodes[at] = node;
}

} // namespace

JsNodeList::~JsNodeList()
{
    if (m_owns) {
        for (JsNode* n : m_nodes)
            delete n;
    }
}

void JsNodeList::set(int i, JsNode* node)
{
    auto at = static_cast<size_t>(i);
    if (at < m_nodes.size() && m_nodes[at]) {
        if (m_owns)
            delete m_nodes[at];
        m_nodes[at] = nullptr;
        // Only the last place is dropped; an inner one stays as null so that the nodes behind it
        // keep their positions.
        if (at + 1 == m_nodes.size())
            m_nodes.pop_back();
    }
    if (node)
        storeAt(m_nodes, at, node);
}

JsNodeList* JsNodeList::clone() const
{
    // The copy never owns, whatever the source does, so no node is freed twice.
    auto* copy = new JsNodeList(false);
    copy->m_nodes = m_nodes;
    return copy;
}

JsCollection::~JsCollection()
{
    if (m_owns) {
        for (JsNode* n : m_nodes)
            delete n;
    }
}

const JsCollection::Entry* JsCollection::firstEntry(const QString& name) const
{
    if (m_isHashed) {
        auto it = m_hashed.constFind(name);
        return it == m_hashed.constEnd() ? nullptr : &it->front();
    }
    for (const NamedEntry& e : m_listed) {
        if (e.name == name)
            return &e.entry;
    }
    return nullptr;
}

bool JsCollection::takeFirstEntry(const QString& name, Entry& taken)
{
    if (m_isHashed) {
        auto it = m_hashed.find(name);
        if (it == m_hashed.end())
            return false;
        taken = it->front();
        it->remove(0);
        // firstEntry calls front() on any list it finds, so an emptied one must not stay in the
        // hash.
        if (it->isEmpty())
            m_hashed.erase(it);
        return true;
    }
    for (auto it = m_listed.begin(); it != m_listed.end(); ++it) {
        if (it->name == name) {
            taken = it->entry;
            m_listed.erase(it);
            return true;
        }
    }
    return false;
}

void JsCollection::removeEntry(const QString& name, const JsNode* node)
{
    if (m_isHashed) {
        auto it = m_hashed.find(name);
        if (it == m_hashed.end())
            return;
        for (qsizetype k = 0; k < it->size(); ++k) {
            // The node is compared as well, since other nodes may be indexed under the same name.
            if ((*it)[k].node == node) {
                it->remove(k);
                break;
            }
        }
        if (it->isEmpty())
            m_hashed.erase(it);
        return;
    }
    for (auto it = m_listed.begin(); it != m_listed.end(); ++it) {
        if (it->name == name && it->entry.node == node) {
            m_listed.erase(it);
            return;
        }
    }
}

void JsCollection::addToIndex(const QString& name, Entry entry)
{
    if (m_isHashed) {
        m_hashed[name].append(entry);
        return;
    }
    if (m_listed.size() < ListedEntries) {
        m_listed.push_back(NamedEntry{name, entry});
        return;
    }
    // The list is full, so all its entries move to the hash in their order, and the first entry of
    // a name stays first.
    hashIndex();
    m_hashed[name].append(entry);
}

void JsCollection::hashIndex()
{
    m_hashed.reserve(static_cast<qsizetype>(2 * m_listed.size()));
    for (const NamedEntry& e : m_listed)
        m_hashed[e.name].append(e.entry);
    std::vector<NamedEntry>().swap(m_listed);
    m_isHashed = true;
}

JsNode* JsCollection::find(const String& name) const
{
    if (name.isNull())
        return nullptr;
    const Entry* e = firstEntry(name.toCString());
    return e ? e->node : nullptr;
}

int JsCollection::positionOf(const Entry& entry) const
{
    int hint = entry.position;
    // The recorded position can be stale: after addAll puts two nodes behind three, the first of
    // them still says 0 but sits at 3, and the search below finds it. The answer -1 means that the
    // node has left the list, as duplicates do in sort.
    if (hint >= 0 && hint < size() && m_nodes[static_cast<size_t>(hint)] == entry.node)
        return hint;
    for (int i = 0; i < size(); ++i) {
        if (m_nodes[static_cast<size_t>(i)] == entry.node)
            return i;
    }
    return -1;
}

void JsCollection::clearAt(int i)
{
    auto at = static_cast<size_t>(i);
    JsNode* old = m_nodes[at];
    if (!old)
        return;
    // The name is read and the entry removed while the node still exists; an owner deletes it
    // right after.
    String oldName = old->getName();
    if (!oldName.isNull() && oldName.length() > 0)
        removeEntry(oldName.toCString(), old);
    if (m_owns)
        delete old;
    m_nodes[at] = nullptr;
}

void JsCollection::set(int i, JsNode* node)
{
    auto at = static_cast<size_t>(i);
    if (at < m_nodes.size() && m_nodes[at]) {
        clearAt(i);
        if (at + 1 == m_nodes.size())
            m_nodes.pop_back();
    }
    if (node) {
        storeAt(m_nodes, at, node);
        String name = node->getName();
        if (!name.isNull() && name.length() > 0)
            addToIndex(name.toCString(), Entry{node, i});
    }
}

// Puts the node in the place of the name's first entry, or appends it when there is none; a null
// node only removes the entry and leaves a gap.
void JsCollection::put(const String& name, JsNode* node)
{
    if (name.isNull() || name.length() == 0)
        return;
    const QString key = name.toCString();
    int freed = -1;
    Entry taken{nullptr, -1};
    if (takeFirstEntry(key, taken)) {
        freed = positionOf(taken);
        JsNode* old = taken.node;
        if (freed >= 0) {
            if (m_owns)
                delete old;
            m_nodes[static_cast<size_t>(freed)] = nullptr;
        }
    }
    if (!node)
        return;
    if (freed < 0) {
        // Trailing gaps are used up first: after [a, null, null] the new node lands at 1, not at
        // 3.
        while (!m_nodes.empty() && !m_nodes.back())
            m_nodes.pop_back();
        freed = size();
        m_nodes.push_back(node);
    } else {
        m_nodes[static_cast<size_t>(freed)] = node;
    }
    addToIndex(key, Entry{node, freed});
}

String JsCollection::keyAt(int i) const
{
    for (const NamedEntry& e : m_listed) {
        if (e.entry.position == i && e.entry.node == get(i))
            return String(e.name);
    }
    for (auto it = m_hashed.constBegin(); it != m_hashed.constEnd(); ++it) {
        for (const Entry& entry : *it) {
            if (entry.position == i && entry.node == get(i))
                return String(it.key());
        }
    }
    return String();
}

JsCollection* JsCollection::clone() const
{
    auto* copy = new JsCollection(false);
    copy->m_nodes = m_nodes;
    copy->m_listed = m_listed;
    copy->m_hashed = m_hashed;
    copy->m_isHashed = m_isHashed;
    return copy;
}

JsCollection* JsCollection::addAll(const JsCollection* other)
{
    if (!other)
        return this;
    if (other == this) {
        // Adding a collection to itself doubles its entries; read from a copy.
        JsCollection* copy = clone();
        addAll(copy);
        delete copy;
        return this;
    }
    // The nodes are shared, not handed over, so the two collections must not both own them.
    m_nodes.insert(m_nodes.end(), other->m_nodes.begin(), other->m_nodes.end());
    if (m_listed.empty() && m_hashed.isEmpty()) {
        m_listed = other->m_listed;
        m_hashed = other->m_hashed;
        m_isHashed = other->m_isHashed;
        return this;
    }
    // These entries go behind those already indexed, so on a name clash find keeps returning the
    // member that was here before.
    for (const NamedEntry& e : other->m_listed)
        addToIndex(e.name, e.entry);
    for (auto it = other->m_hashed.constBegin(); it != other->m_hashed.constEnd(); ++it) {
        for (const Entry& entry : *it)
            addToIndex(it.key(), entry);
    }
    return this;
}

void JsCollection::sort()
{
    std::stable_sort(m_nodes.begin(), m_nodes.end(), [](JsNode* a, JsNode* b) {
        // Null places sort to the end and are popped, so the loop below can call getName on what
        // is left.
        if (!a || !b)
            return a && !b;
        return CompareIgnoreCaseThenCase(a->getName().toCString(), b->getName().toCString()) < 0;
    });
    while (!m_nodes.empty() && !m_nodes.back())
        m_nodes.pop_back();
    std::vector<JsNode*> kept;
    kept.reserve(m_nodes.size());
    for (JsNode* n : m_nodes) {
        // Equal names now stand side by side in their earlier order, so the first of two "id"
        // nodes stays, while "ID" is a different name and is kept too. The index is left alone.
        if (kept.empty() || !(kept.back()->getName().toCString() == n->getName().toCString()))
            kept.push_back(n);
    }
    m_nodes.swap(kept);
}

JsCollection* newJsCollection(bool ownsElements)
{
    return new JsCollection(ownsElements);
}

JsNodeList* newJsNodeList(bool ownsElements)
{
    return new JsNodeList(ownsElements);
}
