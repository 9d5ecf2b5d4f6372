#pragma once

// Ordered member containers of the JavaScript model: positions in declaration order and a
// case-sensitive name index (equal names in insertion order).

#include "foundation/String.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <vector>

class JsNode;

class JsNodeList
{
public:
    explicit JsNodeList(bool ownsElements) : m_owns(ownsElements) {}
    ~JsNodeList();
    JsNodeList(const JsNodeList&) = delete;
    JsNodeList& operator=(const JsNodeList&) = delete;

    int size() const { return static_cast<int>(m_nodes.size()); }
    JsNode* get(int i) const { return m_nodes[static_cast<size_t>(i)]; }
    void set(int i, JsNode* node);
    void add(JsNode* node) { set(size(), node); }
    JsNodeList* clone() const;

private:
    std::vector<JsNode*> m_nodes;
    bool m_owns;
};

class JsCollection
{
public:
    explicit JsCollection(bool ownsElements) : m_owns(ownsElements) {}
    ~JsCollection();
    JsCollection(const JsCollection&) = delete;
    JsCollection& operator=(const JsCollection&) = delete;

    int size() const { return static_cast<int>(m_nodes.size()); }
    JsNode* get(int i) const { return m_nodes[static_cast<size_t>(i)]; }
    // The first node inserted under the name, or null.
    JsNode* find(const String& name) const;
    void set(int i, JsNode* node);
    // Replaces the node of the name in place, or appends; an empty name stores nothing.
    void put(const String& name, JsNode* node);
    // Appends a node under its own name.
    void add(JsNode* node) { set(size(), node); }
    // A view with the same entries and index that owns nothing.
    JsCollection* clone() const;
    JsCollection* addAll(const JsCollection* other);
    // Display order: by name ignoring case, then lower case first; nulls and repeated names dropped.
    void sort();
    bool ownsElements() const { return m_owns; }
    // The name under which position i is indexed (null when none).
    String keyAt(int i) const;

private:
    struct Entry
    {
        JsNode* node;
        int position;
    };
    struct NamedEntry
    {
        QString name;
        Entry entry;
    };
    // The entries of one name in insertion order (most names have one, kept in place).
    using Bucket = QVarLengthArray<Entry, 1>;
    // Up to this many entries the index is a list searched in order; beyond, a hash table.
    static constexpr size_t ListedEntries = 16;

    int positionOf(const Entry& entry) const;
    void clearAt(int i);
    // The index: the first entry of a name, taking it out, adding one at the end of its name's.
    const Entry* firstEntry(const QString& name) const;
    bool takeFirstEntry(const QString& name, Entry& taken);
    void removeEntry(const QString& name, const JsNode* node);
    void addToIndex(const QString& name, Entry entry);
    void hashIndex();

    std::vector<JsNode*> m_nodes;
    std::vector<NamedEntry> m_listed;
    QHash<QString, Bucket> m_hashed;
    bool m_isHashed = false;
    bool m_owns;
};

JsCollection* newJsCollection(bool ownsElements);
JsNodeList* newJsNodeList(bool ownsElements);
