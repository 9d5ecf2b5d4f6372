#pragma once

#include "projectui/NewDocumentHost.h"

#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/VemtoEventContainer.h"

class QLabel;
class QTreeWidgetItem;
class VemtoListCtrl;

// The page of the new file wizard: the categories of the file templates installed beside the
// program, the templates of the chosen category, and the clicked template's description.
class DlgFileGeneral : public DlgWizardPane, public VemtoEventContainer
{
    Q_OBJECT
public:
    // Hidden columns of the template list.
    enum TemplateColumn { NameColumn = 0, PathColumn = 1, ExtensionColumn = 2, DescriptionColumn = 3 };
    // List images: category, Java template, other template, template without extension.
    enum Image { NoExtensionImage = 0, CategoryImage = 2, JavaImage = 3, OtherImage = 4 };
    static constexpr int ImageRole = Qt::UserRole + 1;

    DlgFileGeneral(QDialog* owner, const QString& templateFolder, NewDocumentHost& host);

    VemtoListCtrl* categories() const { return m_categories; }
    VemtoListCtrl* templates() const { return m_templates; }
    QLabel* descriptionText() const { return m_description; }

    void FillCategories();
    void LoadTemplates();
    // Opens the new document of the template at the list's current item. The title given.
    QString CreateFromTemplate();

    void OnCategoryClick();
    void OnTemplateClick();
    void OnListDoubleClick() override;

    // The document kind that shows a new file of the extension (compared without case).
    static NewDocumentHost::Kind KindOfExtension(const QString& extension);

private:
    QString m_folder;
    NewDocumentHost& m_host;
    VemtoListCtrl* m_categories = nullptr;
    VemtoListCtrl* m_templates = nullptr;
    QLabel* m_description = nullptr;
};
