#pragma once

#include "shell/kit/VemtoDialog.h"

#include <functional>
#include <vector>

class AdmFile;
class QListWidget;

// Chooses whose project settings compile a file that several projects hold: one entry per
// project of the file's nodes.
class DlgProjectList : public VemtoDialog
{
    Q_OBJECT
public:
    // compile: compiles the file through the chosen node.
    DlgProjectList(const std::vector<AdmFile*>& nodes, std::function<void(AdmFile*)> compile, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    void OnOK();

private:
    std::function<void(AdmFile*)> m_compile;
    QListWidget* m_list = nullptr;
};
