#pragma once

#include <QString>

#include <vector>

class VemtoView;

// What the text search engine asks of the open editors and the frame that holds them. The
// main frame implements it; the default answers that nothing is open.
class SearchEditors
{
public:
    virtual ~SearchEditors() = default;
    // The active view of the active child frame when it is an editor view.
    virtual VemtoView* activeView() { return nullptr; }
    // The first editor view showing exactly this path.
    virtual VemtoView* openViewFor(const QString&) { return nullptr; }
    // Opens the file as a document; its first editor view, or null.
    virtual VemtoView* openFile(const QString&) { return nullptr; }
    // Brings the view's frame to the front.
    virtual void activateView(VemtoView*) {}
};
