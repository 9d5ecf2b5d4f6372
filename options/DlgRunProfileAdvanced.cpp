/*
 * Builds the page with the launcher path and class path of a run profile. It only reads the
 * profile; DlgRunProfile takes the fields' text for its preview and writes it back on OK.
 */
#include "options/DlgRunProfileAdvanced.h"

#include "project/AdmRunProfile.h"
#include "projectui/PageControls.h"

DlgRunProfileAdvanced::DlgRunProfileAdvanced(QDialog* owner, AdmRunProfile& profile, int kind)
    : DlgWizardPane(167, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("Advanced"));
    setHelpTopic(QStringLiteral("RunProAdv.html"));
    using namespace pagecontrols;
    // Either branch sets m_exe, so the owner can use exe() without asking for the kind; only the
    // label and control ids differ.
    if (kind == 0) {
        label(this, 1163, QStringLiteral("&Java exe:"), 4, 4, 76, 14);
        m_exe = edit(this, 1162, 80, 4, 204, 14);
    } else {
        label(this, 225, QStringLiteral("&Applet viewer exe:"), 4, 4, 76, 14);
        m_exe = edit(this, 227, 80, 4, 204, 14);
    }
    label(this, 228, QStringLiteral("&Classpath:"), 4, 22, 76, 14);
    m_classPath = edit(this, 229, 80, 22, 204, 14);
    m_exe->setText(profile.getJavaExe());
    m_classPath->setText(profile.getClassPath());
    setEditable(!profile.isAutoCreated());
    pairLabels(this);
}

void DlgRunProfileAdvanced::setEditable(bool on)
{
    // Read-only rather than disabled, so the text can still be selected and copied.
    m_exe->setReadOnly(!on);
    m_classPath->setReadOnly(!on);
}
