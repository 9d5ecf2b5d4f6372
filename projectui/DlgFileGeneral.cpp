/*
 * Builds a wizard page that offers file templates by category and opens a new document from the
 * current one. Subfolders of the template folder become categories, and their own subfolders
 * become templates when they hold a readable info.cpt. Hidden list columns carry paths, extensions
 * and descriptions, so later steps read the current item instead of the description file. The
 * constructor fills the categories before the templates, because the template list depends on the
 * current category. CreateFromTemplate hands the kind, the text and the title to the host.
 */
#include "projectui/DlgFileGeneral.h"
#include "foundation/RegularFile.h"

#include "projectui/PageControls.h"

#include "foundation/TextFiles.h"
#include "foundation/XmlDocument.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>

#include <tinyxml.h>

using namespace pagecontrols;

namespace {

// The category folder chosen at the start. Without a folder of exactly this name no category is
// current, and the template list stays empty until a click.
const QString JavaSourceCategory = QStringLiteral("Java Source Code");

QIcon imageIcon(int image)
{
    switch (image) {
    case DlgFileGeneral::CategoryImage: return QIcon::fromTheme(QStringLiteral("folder"));
    case DlgFileGeneral::JavaImage: return QIcon::fromTheme(QStringLiteral("text-x-java"), QIcon::fromTheme(QStringLiteral("text-x-script")));
    case DlgFileGeneral::OtherImage: return QIcon::fromTheme(QStringLiteral("text-x-generic"));
    // NoExtensionImage has no case of its own and ends here.
    default: return QIcon::fromTheme(QStringLiteral("unknown"));
    }
}

// Keeps the image number beside the icon, since the number cannot be read back from a QIcon.
void setImage(QTreeWidgetItem* item, int image)
{
    item->setData(0, DlgFileGeneral::ImageRole, image);
    item->setIcon(0, imageIcon(image));
}

VemtoListCtrl* makeList(DlgFileGeneral* page, int id, const QStringList& columns, int x, int y, int w, int h, int anchors)
{
    auto* list = place(page, new VemtoListCtrl(page), id, x, y, w, h, anchors);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(columns);
    list->setColumnWidth(0, 210);
    // Only the first column shows; the others carry the paths and texts and cannot be
    // dragged open.
    for (int c = 1; c < columns.size(); ++c)
        list->setColumnHidden(c, true);
    list->header()->setSectionsMovable(false);
    list->setReceiver(page);
    return list;
}

// The general element of a template's description file, or null when the file is not one.
const TiXmlElement* generalOf(const TiXmlDocument& document)
{
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "ftemplate")
        return nullptr;
    // Null when the element is absent, so callers need one check for both failures. The result
    // points into the document and must not outlive it.
    return root->FirstChildElement("general");
}

// Turns a missing attribute into an empty string; callers that must tell missing from empty have
// to ask the element itself.
QString attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

DlgFileGeneral::DlgFileGeneral(QDialog* owner, const QString& templateFolder, NewDocumentHost& host)
    : DlgWizardPane(DialogIds::FileGeneralPage, owner), m_folder(templateFolder), m_host(host)
{
    setWindowTitle(LoadResourceString(ShellIds::ID_NEW_FILE));
    setDescription(LoadResourceString(StringIds::NewFileDescription));
    setHelpTopic(QStringLiteral("CreateFile.html"));
    m_categories = makeList(this, ControlIds::FileCategoryList,
                            { LoadResourceString(StringIds::FileCategoriesColumn), LoadResourceString(StringIds::FileCategoryPathColumn) },
                            4, 4, 144, 104, VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop | VemtoDialog::AnchorBottom);
    // The column order must match TemplateColumn, through which the click handler and
    // CreateFromTemplate read the texts. The list starts 4 units right of the category list (4 +
    // 144 + 4 = 152) and ends at 296, level with the description below.
    m_templates = makeList(this, ControlIds::FileTemplateList,
                           { LoadResourceString(StringIds::FileTemplateColumn), LoadResourceString(StringIds::FileTemplatePathColumn),
                             LoadResourceString(StringIds::FileTemplateExtensionColumn), LoadResourceString(StringIds::TemplateDescription) },
                           152, 4, 144, 104,
                           VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop | VemtoDialog::AnchorRight | VemtoDialog::AnchorBottom);
    m_description = place(this, new QLabel(this), ControlIds::FileTemplateText, 4, 112, 292, 20,
                          VemtoDialog::AnchorLeft | VemtoDialog::AnchorRight | VemtoDialog::AnchorBottom);
    m_description->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_description->setWordWrap(true);
    connect(m_categories, &QTreeWidget::itemClicked, this, [this] { OnCategoryClick(); });
    connect(m_templates, &QTreeWidget::itemClicked, this, [this] { OnTemplateClick(); });
    FillCategories();
    LoadTemplates();
    // The size of the wizard's page area: the controls above are placed in it (a taller
    // page would be squeezed into the area, its lists with it).
    SetClientSize(300, 136);
}

// Column 1 keeps the full folder path for LoadTemplates. Setting the current item does not emit
// itemClicked, so the caller has to load the templates itself.
void DlgFileGeneral::FillCategories()
{
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QTreeWidgetItem(m_categories, { name, dir.filePath(name) });
        setImage(item, CategoryImage);
        if (name == JavaSourceCategory)
            m_categories->setCurrentItem(item);
    }
}

// Rebuilds the list from the current category. Folders whose info.cpt cannot be read, parsed or
// recognised are skipped silently. The mere presence of defaultSelected makes a template current,
// whatever its value, and the last such folder in name order wins.
void DlgFileGeneral::LoadTemplates()
{
    m_templates->clear();
    const QTreeWidgetItem* category = m_categories->currentItem();
    if (!category)
        return;
    const QDir dir(category->text(1));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString info = dir.filePath(name) + QStringLiteral("/info.cpt");
        const std::optional<QByteArray> bytes = RegularFile::readWhole(info);
        if (!bytes)
            continue;
        // One document per folder: the general element points into it, so its attributes are
        // copied into strings before the iteration ends.
        TiXmlDocument document;
        const bool parsed = ParseXmlText(document, *bytes, TIXML_ENCODING_UTF8);
        const TiXmlElement* general = parsed ? generalOf(document) : nullptr;
        if (!general)
            continue;
        // The raw pointer is kept because a missing extension and an empty one get different
        // images: none gives NoExtensionImage, extension="" gives OtherImage.
        const char* extensionValue = general->Attribute("extension");
        const QString extension = extensionValue ? QString::fromUtf8(extensionValue) : QString();
        // The image follows the extension as written; the document kind ignores its case.
        const int image = !extensionValue ? NoExtensionImage : extension == QLatin1String(".java") ? JavaImage : OtherImage;
        // The file name is relative to the template's own folder. An empty path marks a template
        // without text, which still opens an empty document.
        const QString templateFile = attribute(general, "templateFile");
        auto* item = new QTreeWidgetItem(m_templates, { attribute(general, "name"),
                                                        templateFile.isEmpty() ? QString() : dir.filePath(name) + QLatin1Char('/') + templateFile,
                                                        extension, attribute(general, "description") });
        setImage(item, image);
        // A default template is the one OK takes until the user clicks another.
        if (general->Attribute("defaultSelected"))
            m_templates->setCurrentItem(item);
    }
}

void DlgFileGeneral::OnCategoryClick()
{
    LoadTemplates();
    // The old description belonged to a template that is no longer listed.
    m_description->clear();
}

void DlgFileGeneral::OnTemplateClick()
{
    if (const QTreeWidgetItem* item = m_templates->currentItem())
        m_description->setText(item->text(NameColumn) + QStringLiteral("\r\n") + item->text(DescriptionColumn));
}

// Accepting the owner takes the same way as its OK button, since accept is virtual and DlgNewFile
// routes it to OnOK.
void DlgFileGeneral::OnListDoubleClick()
{
    if (auto* wizard = qobject_cast<QDialog*>(owner()))
        wizard->accept();
}

NewDocumentHost::Kind DlgFileGeneral::KindOfExtension(const QString& extension)
{
    using Kind = NewDocumentHost::Kind;
    // Lowered once, so ".XML" and ".xml" both give Xml. An empty or unlisted extension falls
    // through to PlainText.
    const QString e = extension.toLower();
    if (e == QLatin1String(".java"))
        return Kind::Java;
    if (e == QLatin1String(".xml") || e == QLatin1String(".xsl") || e == QLatin1String(".dtd") || e == QLatin1String(".xsd"))
        return Kind::Xml;
    if (e == QLatin1String(".html") || e == QLatin1String(".htm"))
        return Kind::Html;
    if (e == QLatin1String(".jsp"))
        return Kind::Jsp;
    if (e == QLatin1String(".js"))
        return Kind::JavaScript;
    return Kind::PlainText;
}

// Works without a current template too: extension and path are then empty, and an empty plain text
// document opens. A null result means the host opened nothing.
QString DlgFileGeneral::CreateFromTemplate()
{
    const QTreeWidgetItem* item = m_templates->currentItem();
    const QString extension = item ? item->text(ExtensionColumn) : QString();
    const QString path = item ? item->text(PathColumn) : QString();
    const QString title = m_host.openUntitled(KindOfExtension(extension));
    if (title.isNull())
        return QString();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QString text;
        QString error;
        // A negative result is a read failure. The document is already open by then, so it stays
        // empty and still gets its title.
        if (ReadTextFile(path, text, 65001, &error) < 0) {
            PromptService::messageBox(path + QStringLiteral("\n") + error, PromptService::MB_OK | PromptService::MB_ICONERROR);
        } else {
            // The title goes in without the extension: for "Untitled1" and ".java" the text says
            // Untitled1, while the document is named Untitled1.java.
            text.replace(QStringLiteral("FileName"), title);
            // AP switches hh to the 12-hour clock, so 15:05 becomes 03:05 PM.
            text.replace(QStringLiteral("FileDate"), QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm AP")));
            m_host.insertText(text);
        }
    }
    m_host.setTitle(title + extension);
    return title + extension;
}
