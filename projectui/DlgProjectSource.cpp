/*
 * Keeps an ordered list of source folders, with buttons to add, remove and move them. The
 * constructor puts in one marked entry for the default folder, which setDefaultFolder fills and
 * removeDefaultEntry takes out again. Folders picked with the Add button pass through addFolder,
 * which compares them with entries() and refuses overlaps.
 */
#include "projectui/DlgProjectSource.h"

#include "projectui/PageControls.h"

#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QDir>

namespace {
// Marks the row of the default folder. The mark sits in the item data, so the row is found again
// whatever its text is or wherever it was moved.
const int DefaultEntryRole = Qt::UserRole + 7;
}

DlgProjectSource::DlgProjectSource(QDialog* owner)
    : DlgWizardPane(DialogIds::ProjectSourcePage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageSource));
    setDescription(LoadResourceString(StringIds::PageSourceDescription));
    setHelpTopic(QStringLiteral("ProPropSrc.html"));
    m_list = pagecontrols::place(this, new VemtoQJavaListBox(this), ControlIds::ProjectSourceList, 4, 4, 238, 192, 15);
    const int right = VemtoDialog::AnchorTop | VemtoDialog::AnchorRight;
    struct B { int id; const char* text; };
    const B buttons[] = {{ControlIds::ProjectSourceAdd, "&Add"}, {ControlIds::ProjectSourceExclude, "&Exclude"},
                         {ControlIds::ProjectSourceUp, "&Up"}, {ControlIds::ProjectSourceDown, "&Down"},
                         {ControlIds::ProjectSourceNew, "&New"}};
    // Holds the buttons in table order; the connections below address them by index, so a row
    // moved in the table needs its index changed there too.
    QList<QPushButton*> made;
    for (int i = 0; i < 5; ++i) {
        auto* b = pagecontrols::place(this, new QPushButton(QString::fromLatin1(buttons[i].text), this), buttons[i].id, 246, 4 + 18 * i, 50, 14, right);
        // In a dialog push buttons are auto-default, so Enter could otherwise press one of these
        // in place of the dialog's own default button.
        b->setAutoDefault(false);
        made << b;
    }
    connect(made[0], &QPushButton::clicked, this, [this] {
        const QString folder = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), m_defaultFolder);
        if (!folder.isEmpty())
            addFolder(folder);
    });
    connect(made[1], &QPushButton::clicked, m_list, &VemtoListBox::DeleteSelected);
    connect(made[2], &QPushButton::clicked, m_list, &VemtoListBox::MoveSelectedUp);
    connect(made[3], &QPushButton::clicked, m_list, &VemtoListBox::MoveSelectedDown);
    connect(made[4], &QPushButton::clicked, m_list, &VemtoQJavaListBox::NewEntry);
    // Passing the list to the constructor appends the item. Its text is empty until
    // setDefaultFolder is called, and entries() leaves it out until then.
    auto* entry = new QListWidgetItem(QString(), m_list);
    entry->setData(DefaultEntryRole, true);
}

// The added slash makes whole names count: "/a/src" and "/a/src2" become "/a/src/" and "/a/src2/"
// and do not overlap, while "/a/src" and "/a/src/gen" do. Letter case matters, and links are not
// resolved.
bool DlgProjectSource::foldersOverlap(const QString& a, const QString& b)
{
    const QString x = QDir::cleanPath(a) + QLatin1Char('/');
    const QString y = QDir::cleanPath(b) + QLatin1Char('/');
    return x.startsWith(y) || y.startsWith(x);
}

// Also remembers the folder as the place where the Add button's folder dialog starts, even when no
// marked entry is left.
void DlgProjectSource::setDefaultFolder(const QString& text)
{
    m_defaultFolder = text;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(DefaultEntryRole).toBool())
            m_list->item(i)->setText(text);
}

void DlgProjectSource::removeDefaultEntry()
{
    // Runs backwards because taking an item out moves the later rows up. takeItem gives the item
    // to the caller, so it has to be deleted here.
    for (int i = m_list->count() - 1; i >= 0; --i)
        if (m_list->item(i)->data(DefaultEntryRole).toBool())
            delete m_list->takeItem(i);
}

// Blank rows are skipped, so an index in the result need not match a row of the list.
QStringList DlgProjectSource::entries() const
{
    QStringList texts;
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->item(i)->text().trimmed().isEmpty())
            texts << m_list->item(i)->text();
    return texts;
}

bool DlgProjectSource::addFolder(const QString& folder)
{
    // The default folder's entry takes part in the comparison as soon as it has a text.
    for (const QString& entry : entries())
        if (foldersOverlap(entry, folder)) {
            PromptService::messageBox(LoadResourceString(StringIds::SourceFoldersIntersect), PromptService::MB_ICONERROR);
            return false;
        }
    m_list->addItem(folder);
    return true;
}
