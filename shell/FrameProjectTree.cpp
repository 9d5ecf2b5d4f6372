#include "shell/FrameProjectTree.h"

#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"

void FrameProjectTree::postFileErrorState(AdmTreeItem item, bool hasErrors)
{
    MessageLayer::post(m_frame, MessageIds::FileErrorState, item, hasErrors ? 1 : 0);
}
