#pragma once

#include "editcontrol/LineLabelData.h"

#include <map>
#include <memory>

// The per-line label data of each Scintilla document, shared by every edit control that shows
// the document and kept for references taken through the edit control's document messages
// (create, add reference, release). UI thread only, like the documents themselves.
class DocumentLabelRegistry
{
public:
    static std::shared_ptr<LineLabelData> dataFor(void* document);
    static void addReference(void* document);
    static void releaseReference(void* document);

private:
    struct Entry {
        std::weak_ptr<LineLabelData> data;
        std::shared_ptr<LineLabelData> held; // while references are counted
        int references = 0;
    };
    static std::map<void*, Entry>& entries();
};
