#include "shell/FrameOverviewRuler.h"

#include "editors/CJavaBaseView.h"
#include "editors/COverviewRuler.h"
#include "shell/CChildFrame.h"

void attachOverviewRuler(CChildFrame* frame)
{
    if (!frame || !frame->isEditorFrame() || !frame->document())
        return;
    auto* view = qobject_cast<CJavaBaseView*>(frame->document()->view());
    if (!view)
        return;
    auto* ruler = new COverviewRuler;
    ruler->setEditor(view);
    frame->setOverviewRuler(ruler);
    ruler->setTopOffset(frame->rulerTopOffset());
    // A click on a mark selects the error; the view then takes the keyboard.
    QObject::connect(ruler, &COverviewRuler::editorActivated, frame, [](CJavaBaseView* clicked) {
        if (clicked)
            clicked->setFocus();
    });
}
