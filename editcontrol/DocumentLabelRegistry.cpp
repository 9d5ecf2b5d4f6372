/*
 * Maps each document pointer to its label data through a weak pointer, so controls that hold the
 * data keep it alive, while counted references add an owning one. Dead entries are swept on the
 * next dataFor() call, not on release.
 */
#include "editcontrol/DocumentLabelRegistry.h"

std::map<void*, DocumentLabelRegistry::Entry>& DocumentLabelRegistry::entries()
{
    static std::map<void*, Entry> table;
    return table;
}

std::shared_ptr<LineLabelData> DocumentLabelRegistry::dataFor(void* document)
{
    auto& table = entries();
    // Forget documents whose data nobody holds any more.
    for (auto it = table.begin(); it != table.end();) {
        if (it->second.data.expired() && it->second.references <= 0)
            it = table.erase(it);
        else
            ++it;
    }
    Entry& entry = table[document];
    std::shared_ptr<LineLabelData> data = entry.data.lock();
    if (!data) {
        data = std::make_shared<LineLabelData>();
        entry.data = data;
        if (entry.references > 0)
            entry.held = data;
    }
    return data;
}

void DocumentLabelRegistry::addReference(void* document)
{
    if (!document)
        return;
    // The local pointer keeps new data alive until held owns it; the entry itself has only a weak
    // one.
    std::shared_ptr<LineLabelData> data = dataFor(document);
    Entry& entry = entries()[document];
    ++entry.references;
    entry.held = data;
}

void DocumentLabelRegistry::releaseReference(void* document)
{
    auto it = entries().find(document);
    if (it == entries().end())
        return;
    if (--it->second.references <= 0) {
        // Stops at 0, so a surplus release cannot cancel out a later addReference().
        it->second.references = 0;
        it->second.held.reset();
    }
}
