#pragma once

#include "project/ParseProgress.h"

#include <QPointer>

class CMainFrame;
class QDialog;

// The main frame's view of the projects' background work: the outline refresh, the wait
// cursor, the modal parse progress and the release progress window.
class FrameParseProgress : public ParseProgress {
public:
    explicit FrameParseProgress(CMainFrame& frame) : m_frame(frame) {}
    ~FrameParseProgress() override;

    void sendOutlineRefresh(bool javaScriptView) override;
    void showWaitCursor(bool on) override;
    bool showParseProgress(AdmProject& project, int startCount) override;
    void beginReleaseProgress(const QString& text) override;
    void setReleaseProgress(int percent) override;
    void endReleaseProgress() override;

private:
    CMainFrame& m_frame;
    QPointer<QDialog> m_releaseProgress;
};
