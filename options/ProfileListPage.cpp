/*
 * Lays out a wizard pane with a list on the left and a column of buttons built from a table on the
 * right. Each click is turned into an edit of the list, done by the shared page handlers, by the
 * list box itself or by the OnAddLibrary override of a derived page.
 */
#include "options/ProfileListPage.h"

#include "options/ProfilePageHandlers.h"

#include "projectui/PageControls.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoQJavaListBox.h"

ProfileListPage::ProfileListPage(QDialog* owner, int templateId, const QString& caption, const QString& helpTopic, QListWidget* list,
                                 int listId, const QList<Button>& buttons)
    : DlgWizardPane(templateId, owner), m_list(list)
{
    SetClientSize(300, 200);
    setWindowTitle(caption);
    setHelpTopic(helpTopic);
    // The page becomes the list's Qt parent and so deletes it.
    list->setParent(this);
    pagecontrols::place(this, list, listId, 4, 4, 238, 192, 15);
    profilepages::ShowItemTips(list);
    // Null for a list of another class; Exclude, Up and Down then do nothing.
    auto* box = qobject_cast<VemtoListBox*>(list);
    int y = 4;
    for (const Button& b : buttons) {
        auto* button = pagecontrols::place(this, new QPushButton(QString::fromLatin1(b.text), this), b.id, 246, y, 50, 14,
                                           VemtoDialog::AnchorTop | VemtoDialog::AnchorRight);
        button->setAutoDefault(false);
        m_buttons << button;
        // Height 14 plus a gap of 4: the third button sits at y = 40.
        y += 18;
        // Copied because the lambda outlives the caller's button table, which b refers to.
        const Action action = b.action;
        connect(button, &QPushButton::clicked, this, [this, list, box, action] {
            switch (action) {
            case AddFolder: profilepages::OnAddClasspathFolder(list); break;
            case AddArchive: profilepages::OnAddClasspathArchive(list); break;
            case AddUrl: profilepages::OnAddURL(list); break;
            case AddLibrary: OnAddLibrary(); break;
            case Exclude: if (box) box->DeleteSelected(); break;
            case Up: if (box) box->MoveSelectedUp(); break;
            case Down: if (box) box->MoveSelectedDown(); break;
            case NewEntry:
                // New entries need this particular list class; with another one the click is
                // ignored.
                if (auto* paths = qobject_cast<VemtoQJavaListBox*>(list))
                    profilepages::OnNewClasspathEntry(paths);
                break;
            }
        });
    }
}

QStringList ProfileListPage::items() const
{
    QStringList texts;
    for (int i = 0; i < m_list->count(); ++i)
        texts << m_list->item(i)->text();
    return texts;
}

void ProfileListPage::setButtonsEnabled(bool on)
{
    for (QPushButton* b : m_buttons)
        b->setEnabled(on);
}
