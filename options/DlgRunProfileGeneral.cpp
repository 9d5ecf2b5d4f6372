/*
 * Builds the first page of the run profile dialog, with a different set of controls for each
 * project kind. Controls of the other kinds are not created and their pointers stay null, so a
 * caller must know the kind before using an accessor other than name(). The page fills its fields
 * from the profile but never writes to it; DlgRunProfile reads them on OK. That dialog also closes
 * the kind's controls while the command is edited by hand.
 */
#include "options/DlgRunProfileGeneral.h"

#include "foundation/PathUtils.h"
#include "project/AdmAptRunProfile.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectRoles.h"
#include "projectui/PageControls.h"
#include "shell/kit/PromptService.h"

#include <QComboBox>
#include <QDirIterator>
#include <QRadioButton>

// Shown for a profile whose stored main class is empty. DlgRunProfile::accept compares against it
// and stores an empty string again.
const QString DlgRunProfileGeneral::DefaultClass = QStringLiteral("<default>");

DlgRunProfileGeneral::DlgRunProfileGeneral(QDialog* owner, AdmProject& project, AdmRunProfile& profile, int kind)
    : DlgWizardPane(165, owner), m_kind(kind)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("General"));
    setHelpTopic(QStringLiteral("RunProGen.html"));
    using namespace pagecontrols;
    label(this, 1153, QStringLiteral("&Name:"), 4, 4, 76, 14);
    m_name = edit(this, 1154, 80, 4, 204, 14);
    m_name->setText(profile.getName());
    const bool builtIn = profile.isAutoCreated();
    // The name is locked only for a built-in profile; setKindControlsEnabled leaves it alone, so
    // it can still be changed in custom mode.
    m_name->setReadOnly(builtIn);
    if (kind == 0) {
        m_mainLabel = label(this, 224, QStringLiteral("&Main Class:"), 4, 22, 76, 14);
        m_mainClass = place(this, new QComboBox(this), 226, 80, 22, 204, 14);
        m_mainClass->setEditable(true);
        QStringList classes = project.roles().mainClasses->findMainClasses(project);
        classes.sort();
        // Added after the sort so that the marker stays at the top of the list.
        m_mainClass->addItem(DefaultClass);
        m_mainClass->addItems(classes);
        // The box is editable, so a stored class that the search did not find is still shown and
        // kept.
        m_mainClass->setEditText(profile.getMainClass().isEmpty() ? DefaultClass : profile.getMainClass());
        m_parameterLabel = label(this, 1161, QStringLiteral("Class &Parameter:"), 4, 40, 76, 14);
        m_parameters = edit(this, 1160, 80, 40, 204, 14);
        m_parameters->setText(profile.getMainClassParameter());
        m_mainClass->setEnabled(!builtIn);
        m_parameters->setReadOnly(builtIn);
    } else if (kind == 1) {
        // Valid only because the owner passes kind 1 for applet projects, whose profiles are of
        // this type.
        auto& applet = static_cast<AdmAptRunProfile&>(profile);
        m_urlRadio = place(this, new QRadioButton(QStringLiteral("&URL:"), this), 1294, 4, 22, 76, 14);
        m_url = place(this, new QComboBox(this), 1292, 80, 22, 184, 14);
        m_url->setEditable(true);
        m_browse = button(this, 294, QStringLiteral("..."), 264, 22, 18, 14);
        m_appletRadio = place(this, new QRadioButton(QStringLiteral("&Applet Class:"), this), 1296, 4, 40, 76, 14);
        m_appletClass = place(this, new QComboBox(this), 1297, 80, 40, 204, 14);
        m_appletClass->setEditable(true);
        // The pages of the output folder, relative to it.
        const QString output = project.getOutputRoot();
        QStringList pages;
        // Without an output folder there is nothing to search, and the page list stays empty.
        if (!output.isEmpty()) {
            QDirIterator it(output, {QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.HTML"), QStringLiteral("*.HTM")},
                            QDir::Files, QDirIterator::Subdirectories);
            // The base gets a closing slash only when it lacks one: /p/out becomes /p/out/, while
            // /p/out/ is used as it is.
            while (it.hasNext())
                pages << MakeRelativePath(output.endsWith(QLatin1Char('/')) ? output : output + QLatin1Char('/'), it.next());
        }
        pages.sort();
        m_url->addItems(pages);
        m_appletClass->addItems(project.roles().mainClasses->findMainClasses(project));
        if (builtIn) {
            // The built-in profile's page and class are shown empty and never written back.
            m_url->setEditText(QString());
            m_appletClass->setEditText(QString());
        } else {
            // An applet profile keeps its page in the main class field and its class in the
            // parameter field, the same split that DlgRunProfile::accept writes.
            m_url->setEditText(applet.getMainClass());
            m_appletClass->setEditText(applet.getMainClassParameter());
        }
        (applet.usesAppletClass() ? m_appletRadio : m_urlRadio)->setChecked(true);
        // A picked file goes into the box as the prompt returned it, not made relative like the
        // listed pages. An empty result leaves the text unchanged.
        connect(m_browse, &QPushButton::clicked, this, [this] {
            const QStringList files = PromptService::openFileNames(CGlobalSetting::getInstance()->getDefaultPath(),
                                                                   QStringLiteral("HTML Files (*.html,*.htm)|*.html;*.htm||"), false);
            if (!files.isEmpty())
                m_url->setEditText(files.first());
        });
        for (QWidget* w : {static_cast<QWidget*>(m_urlRadio), static_cast<QWidget*>(m_url), static_cast<QWidget*>(m_browse),
                           static_cast<QWidget*>(m_appletRadio), static_cast<QWidget*>(m_appletClass)})
            w->setEnabled(!builtIn);
    } else {
        label(this, 1396, QStringLiteral("&Running Path"), 4, 22, 76, 14);
        m_runningPath = edit(this, 1393, 80, 22, 204, 14);
        // For a web project the main class field holds the running path and the parameter field
        // the directory index.
        m_runningPath->setText(profile.getMainClass());
        label(this, 1397, QStringLiteral("&Directory Index"), 4, 40, 76, 14);
        m_directoryIndex = edit(this, 1395, 80, 40, 204, 14);
        m_directoryIndex->setText(profile.getMainClassParameter());
        m_runningPath->setReadOnly(builtIn);
        m_directoryIndex->setReadOnly(builtIn);
    }
    pairLabels(this);
}

void DlgRunProfileGeneral::setKindControlsEnabled(bool on)
{
    // Kind 2 has no branch because web projects have no Command page and so no custom mode. The
    // static casts in the loop below give the braced list a single element type, which it needs to
    // compile.
    if (m_kind == 0) {
        m_mainLabel->setEnabled(on);
        m_parameterLabel->setEnabled(on);
        m_mainClass->setEnabled(on);
        // The parameters turn read-only instead of disabled, so long arguments can still be
        // scrolled and copied.
        m_parameters->setReadOnly(!on);
    } else if (m_kind == 1) {
        for (QWidget* w : {static_cast<QWidget*>(m_urlRadio), static_cast<QWidget*>(m_url), static_cast<QWidget*>(m_browse),
                           static_cast<QWidget*>(m_appletRadio), static_cast<QWidget*>(m_appletClass)})
            w->setEnabled(on);
    }
}
