#pragma once

#include "shell/kit/CommandTarget.h"

class AdmFile;
class AdmJspProject;
class PanProjectManager;

// The project manager's commands on a single file that open or run something: Shell Open,
// the static and dynamic page views, Run Default Target of a build file and Generate HTML
// file of an applet class.
class ProjectPageCommands {
public:
    explicit ProjectPageCommands(PanProjectManager& pane) : m_pane(pane) {}

    bool update(CmdUI& ui) const;
    // Runs an enabled command; false when the id is not one of these.
    bool run(int id);

    void OnRunDefaultTarget(AdmFile* file);
    // Runs the file's web project with the file as the page its run opens.
    void OnViewDynamicPage(AdmFile* file);
    void OnGenerateHtml(AdmFile* file);
    // The web project whose web folder holds file as a ".jsp" page; none for any other file.
    static AdmJspProject* dynamicPageOf(AdmFile* file);

private:
    AdmFile* caretFile() const;

    PanProjectManager& m_pane;
};
