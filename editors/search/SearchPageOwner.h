#pragma once

#include "editors/SearchOptions.h"

#include <vector>

class AdmWorkspace;
class VemtoView;

// What the find and replace pages ask of the main frame beyond the engine: storing the last
// search, the Search pane and the workspace for the project scopes. The defaults answer for a frame without any of them.
class SearchPageOwner
{
public:
    virtual ~SearchPageOwner() = default;
    // The options of the search just started, for the frame's Find Next and Find Previous.
    virtual void setLastFindOptions(const SearchOptions&) {}
    virtual void showSearchPane() {}
    virtual AdmWorkspace* workspace() { return nullptr; }
    // Every editor view of every open document.
    virtual std::vector<VemtoView*> allViews() { return {}; }
    // True while the active document is a Java document (the "Current Method" scope).
    virtual bool activeIsJavaDocument() { return false; }
};
