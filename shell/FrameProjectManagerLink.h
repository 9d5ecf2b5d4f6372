#pragma once

#include "assist/ui/ProjectManagerLink.h"

class CMainFrame;

// The project manager pane and the class wizards as the outline and package views reach them.
class FrameProjectManagerLink : public ProjectManagerLink
{
public:
    explicit FrameProjectManagerLink(CMainFrame& frame) : m_frame(frame) {}

    bool isAvailable() const override;
    bool selectFileNode(AdmCustomFile* node) override;
    void selectProject(AdmProject* project) override;
    bool canCreateClass() const override { return true; }
    void createClass(AdmProject* project, AdmFolder* folder, bool isInterface) override;

private:
    CMainFrame& m_frame;
};
