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
        if (at + 1 == m_nodes.size())
            m_nodes.pop_back();
    }
    if (node)
        storeAt(m_nodes, at, node);
}

JsNodeList* JsNodeList::clone() const
{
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

JsNode* JsCollection::find(const String& name) const
{
    if (name.isNull())
        return nullptr;
    auto it = m_index.constFind(name.toCString());
    return it == m_index.constEnd() ? nullptr : it->front().node;
}

int JsCollection::positionOf(const Entry& entry) const
{
    int hint = entry.position;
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
    String oldName = old->getName();
    if (!oldName.isNull() && oldName.length() > 0) {
        auto it = m_index.find(oldName.toCString());
        if (it != m_index.end()) {
            Bucket& bucket = *it;
            for (qsizetype k = 0; k < bucket.size(); ++k) {
                if (bucket[k].node == old) {
                    bucket.remove(k);
                    break;
                }
            }
            if (bucket.isEmpty())
                m_index.erase(it);
        }
    }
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

void JsCollection::put(const String& name, JsNode* node)
{
    if (name.isNull() || name.length() == 0)
        return;
    const QString key = name.toCString();
    int freed = -1;
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        Bucket& bucket = *it;
        freed = positionOf(bucket.front());
        JsNode* old = bucket.front().node;
        bucket.remove(0);
        if (bucket.isEmpty())
            m_index.erase(it);
        if (freed >= 0) {
            if (m_owns)
                delete old;
            m_nodes[static_cast<size_t>(freed)] = nullptr;
        }
    }
    if (!node)
        return;
    if (freed < 0) {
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
    for (auto it = m_index.constBegin(); it != m_index.constEnd(); ++it) {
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
    copy->m_index = m_index;
    return copy;
}

JsCollection* JsCollection::addAll(const JsCollection* other)
{
    if (!other)
        return this;
    m_nodes.insert(m_nodes.end(), other->m_nodes.begin(), other->m_nodes.end());
    if (m_index.isEmpty()) {
        m_index = other->m_index;
        return this;
    }
    for (auto it = other->m_index.constBegin(); it != other->m_index.constEnd(); ++it) {
        Bucket& bucket = m_index[it.key()];
        for (const Entry& entry : *it)
            bucket.append(entry);
    }
    return this;
}

void JsCollection::sort()
{
    std::stable_sort(m_nodes.begin(), m_nodes.end(), [](JsNode* a, JsNode* b) {
        if (!a || !b)
            return a && !b;
        return CompareIgnoreCaseThenCase(a->getName().toCString(), b->getName().toCString()) < 0;
    });
    while (!m_nodes.empty() && !m_nodes.back())
        m_nodes.pop_back();
    std::vector<JsNode*> kept;
    kept.reserve(m_nodes.size());
    for (JsNode* n : m_nodes) {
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
