/*
 * Shows a project's javadoc switches as check boxes, together with the document title and a box
 * for further parameters. The Option enum ties the parts together: it indexes the check boxes and,
 * through flagOf, picks the matching int in the project. The constructor reads the project once;
 * later changes stay in the controls until writeTo stores them.
 */
#include "projectui/DlgProjectJavaDoc.h"

#include "projectui/PageControls.h"

#include "project/AdmProject.h"
#include "resources/ResourceIds.h"

#include <QGroupBox>
#include <QPlainTextEdit>

using namespace pagecontrols;

DlgProjectJavaDoc::DlgProjectJavaDoc(QDialog* owner, AdmProject* project)
    : DlgWizardPane(DialogIds::ProjectJavadocPage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("Javadoc"));
    place(this, new QGroupBox(QStringLiteral("Operations"), this), ControlIds::JavadocOperationsGroup, 4, 4, 158, 86);
    place(this, new QGroupBox(QStringLiteral("Document Tag"), this), ControlIds::JavadocTagGroup, 166, 4, 128, 86);
    // Each row names its option, so the rows can be reordered without mixing up the flags. An
    // option left out of the table would leave a null pointer in m_checks, which the loop below
    // and isChecked both dereference.
    struct C { Option option; int id; const char* text; int x, y, w; };
    const C checks[] = {
        {Tree, ControlIds::JavadocTree, "Generate Class Hierarchy Tree", 8, 18, 150},
        {UsagePage, ControlIds::JavadocUsagePage, "Generate class and package usage page", 8, 32, 150},
        {NavigationBar, ControlIds::JavadocNavigationBar, "Generate Navigation Bar", 8, 46, 150},
        {Index, ControlIds::JavadocIndex, "Generate Index", 8, 60, 150},
        {IndexPerLetter, ControlIds::JavadocIndexPerLetter, "Generate Index per Letter", 8, 74, 150},
        {AuthorTag, ControlIds::JavadocAuthor, "@author", 170, 18, 120},
        {VersionTag, ControlIds::JavadocVersion, "@version", 170, 32, 120},
    };
    for (const C& c : checks) {
        m_checks[c.option] = check(this, c.id, QString::fromLatin1(c.text), c.x, c.y, c.w, 14);
        m_checks[c.option]->raise(); // above its group box
    }
    label(this, ControlIds::JavadocTitleLabel, QStringLiteral("Document Title"), 4, 96, 70, 14);
    // The two boxes take the room when the dialog is made larger.
    const int stretch = AnchorLeft | AnchorTop | AnchorRight;
    m_title = edit(this, ControlIds::JavadocTitle, 74, 96, 222, 14, stretch);
    label(this, ControlIds::JavadocParametersLabel, QStringLiteral("Additional Parameter"), 4, 110, 70, 14);
    m_parameters = place(this, new QPlainTextEdit(this), ControlIds::JavadocParameters, 74, 110, 222, 28, stretch | AnchorBottom);
    // Without a project the boxes stay unchecked and the texts empty.
    if (!project)
        return;
    // Any value other than 0 counts as set, while writeTo stores exactly 1 or 0; a flag of 5 is
    // thus shown as checked and written back as 1.
    for (int i = 0; i < OptionCount; ++i)
        m_checks[i]->setChecked(flagOf(*project, Option(i)) != 0);
    m_title->setText(project->getJavadocWindowTitle());
    m_parameters->setPlainText(project->getJavadocExtraParameters());
}

// Returns a reference into the project, so one mapping serves both reading in the constructor and
// writing in writeTo. The reference is valid only as long as the project lives.
int& DlgProjectJavaDoc::flagOf(AdmProject& project, Option option)
{
    switch (option) {
    case Tree: return project.javadocTree;
    case UsagePage: return project.javadocUsagePage;
    case NavigationBar: return project.javadocNavigationBar;
    case Index: return project.javadocIndex;
    case IndexPerLetter: return project.javadocIndexLetter;
    case AuthorTag: return project.javadocAuthor;
    // The last option leaves the switch and shares the return below it, so each path yields a
    // reference. OptionCount is listed only to cover the whole enum and is not a real option.
    case VersionTag:
    case OptionCount: break;
    }
    return project.javadocVersion;
}

bool DlgProjectJavaDoc::isChecked(Option option) const { return m_checks[option]->isChecked(); }
QString DlgProjectJavaDoc::windowTitleText() const { return m_title->text(); }
QString DlgProjectJavaDoc::extraParameters() const { return m_parameters->toPlainText(); }

// Overwrites the project's values in memory only; saving the project is left to the caller.
void DlgProjectJavaDoc::writeTo(AdmProject& project) const
{
    project.javadocExtraParameters = extraParameters();
    project.javadocCaption = windowTitleText();
    for (int i = 0; i < OptionCount; ++i)
        flagOf(project, Option(i)) = isChecked(Option(i)) ? 1 : 0;
}
