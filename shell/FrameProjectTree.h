#pragma once

#include "project/ProjectTreeSink.h"

class QObject;

// What the project model tells the project manager's tree, posted to the main frame,
// which switches the item's icon on the user-interface thread.
class FrameProjectTree : public ProjectTreeSink {
public:
    explicit FrameProjectTree(QObject* frame) : m_frame(frame) {}

    void postFileErrorState(AdmTreeItem item, bool hasErrors) override;

private:
    QObject* m_frame;
};
