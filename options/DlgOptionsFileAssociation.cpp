/*
 * Keeps a private copy of the program's file types and shows it as a sorted, tickable list with
 * one edit field for the selected type's extensions. Each list item carries the index of its type,
 * which is how list events, saving and dumping find their way back from a row to the copy. Typing
 * changes the copy at once, while ticks stay in the list until the save turns them into
 * association calls. The save ends by replacing the program's table with fresh copies, so page and
 * program never share a type object.
 */
#include "options/DlgOptionsFileAssociation.h"

#include "project/AdmFileTypes.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <tinyxml.h>

namespace {

// Splitting comes last because it needs the extensions text to be in place already.
std::unique_ptr<AdmFileType> copyOf(const AdmFileType& t)
{
    auto c = std::make_unique<AdmFileType>();
    c->setName(t.getName());
    c->setExtensions(t.getExtensions());
    c->setAction(t.getAction());
    c->associated = t.associated;
    c->checked = t.checked;
    c->splitExtensions();
    return c;
}

QString stateText(Qt::CheckState s)
{
    return s == Qt::Checked ? QStringLiteral("1") : s == Qt::Unchecked ? QStringLiteral("0") : QStringLiteral("mixed");
}

} // namespace

// The list is filled before the signals are connected, so the first fill does not run the
// selection handler.
DlgOptionsFileAssociation::DlgOptionsFileAssociation(QDialog* owner, OptionsEffects& effects)
    : DlgOptionsBase(OptionPageTemplate::FileTypes, owner, effects)
{
    SetCaption(QStringLiteral("FileTypes"));
    setHelpTopic(QStringLiteral("OptionDocType.html"));
    SetClientSize(400, 200);
    for (const auto& t : CGlobalSetting::getInstance()->fileTypes().types())
        m_types.push_back(copyOf(*t));
    auto* typesLabel = new QLabel(QStringLiteral("&Types"), this);
    typesLabel->setObjectName(QStringLiteral("1247"));
    AddAnchoredControlDlu(typesLabel, 4, 4, 40, 14, 3);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1077"));
    m_list->setSortingEnabled(true);
    AddAnchoredControlDlu(m_list, 44, 4, 252, 133, 15);
    auto* extLabel = new QLabel(QStringLiteral("&Extension"), this);
    extLabel->setObjectName(QStringLiteral("1241"));
    AddAnchoredControlDlu(extLabel, 4, 146, 40, 14, AnchorLeft | AnchorBottom);
    m_extension = new QLineEdit(this);
    m_extension->setObjectName(QStringLiteral("248"));
    m_extension->setReadOnly(true);
    AddAnchoredControlDlu(m_extension, 44, 143, 252, 14, AnchorLeft | AnchorRight | AnchorBottom);
    typesLabel->setBuddy(m_list);
    extLabel->setBuddy(m_extension);
    setWindowTitle(QStringLiteral("File Association"));
    FillTypeList(false);
    connect(m_list, &QListWidget::currentRowChanged, this, &DlgOptionsFileAssociation::OnSelChangeTypes);
    // textEdited fires for typing but not for setText, so showing another type's extensions does
    // not write them back into a type.
    connect(m_extension, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (AdmFileType* t = typeOf(m_list->currentRow()))
            t->setExtensions(text);
    });
}

// The list sorts itself, so a row number is no index into m_types; the index stored in the item is
// used instead. A missing row, such as -1 for no selection, or an index out of range gives null.
AdmFileType* DlgOptionsFileAssociation::typeOf(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return nullptr;
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && index < int(m_types.size()) ? m_types[size_t(index)].get() : nullptr;
}

// The data and tick are set before the item joins the list, since sorting may place it at any row.
void DlgOptionsFileAssociation::FillTypeList(bool useDefaultFlags)
{
    m_list->clear();
    for (size_t i = 0; i < m_types.size(); ++i) {
        const AdmFileType& t = *m_types[i];
        auto* item = new QListWidgetItem(t.getName());
        item->setData(Qt::UserRole, int(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        Qt::CheckState state = Qt::Unchecked;
        // Defaults know just ticked or unticked. The state read from the types has a third value:
        // 1 ticks the item, 2 shows it partly ticked, anything else leaves it unticked.
        if (useDefaultFlags)
            state = t.associated ? Qt::Checked : Qt::Unchecked;
        else if (const int s = t.refreshAssociationState(); s == 1)
            state = Qt::Checked;
        else if (s == 2)
            state = Qt::PartiallyChecked;
        item->setCheckState(state);
        m_list->addItem(item);
    }
}

void DlgOptionsFileAssociation::OnSelChangeTypes()
{
    const AdmFileType* t = typeOf(m_list->currentRow());
    m_extension->setText(t ? t->getExtensions() : QString());
    m_extension->setReadOnly(!t || t->getName().startsWith(QLatin1String("Quendrail")));
}

// Rows are handled in list order, so the XML follows the sorting, while the program's table keeps
// the order of m_types.
bool DlgOptionsFileAssociation::SaveOptions(TiXmlElement& options)
{
    TiXmlElement element(GetCaption().toUtf8().constData());
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        AdmFileType* t = typeOf(row);
        // Edits change just the extensions text, so it is split again before the associations are
        // made or removed.
        t->splitExtensions();
        // A failed call flips the tick back and the loop goes on. A partly ticked type matches
        // neither branch, so its associations are left alone, but it is still written to the XML.
        if (item->checkState() == Qt::Checked) {
            if (!t->registerAssociations())
                item->setCheckState(Qt::Unchecked);
        } else if (item->checkState() == Qt::Unchecked) {
            if (!t->unregisterAssociations())
                item->setCheckState(Qt::Checked);
        }
        TiXmlElement e("FileType");
        AdmXml::setAttr(&e, "name", t->getName());
        AdmXml::setAttr(&e, "extensions", t->getExtensions());
        AdmXml::setAttr(&e, "action", t->getAction());
        element.InsertEndChild(e);
    }
    AdmFileTypes& table = CGlobalSetting::getInstance()->fileTypes();
    table.clear();
    for (const auto& t : m_types)
        table.append(copyOf(*t));
    // InsertEndChild stores a clone, so the local element may go out of scope.
    options.InsertEndChild(element);
    return true;
}

void DlgOptionsFileAssociation::RestoreDefaults()
{
    AdmFileTypes builtIn;
    builtIn.setDefaults();
    // Items still in the list now hold indexes into the old table; the refill right after replaces
    // them.
    m_types.clear();
    for (const auto& t : builtIn.types())
        m_types.push_back(copyOf(*t));
    FillTypeList(true);
    m_extension->clear();
    m_extension->setReadOnly(true);
}

void DlgOptionsFileAssociation::RevertValues()
{
    FillTypeList(false);
}

QStringList DlgOptionsFileAssociation::DumpItems() const
{
    QStringList lines;
    for (int row = 0; row < m_list->count(); ++row)
        lines.append(QStringLiteral("%1 = %2 (%3)").arg(m_list->item(row)->text(), stateText(m_list->item(row)->checkState()),
                                                          typeOf(row)->getExtensions()));
    return lines;
}

// For "NAME/extensions" the suffix is cut off to find the item "NAME"; any other caption is taken
// as a type name whose tick is set.
bool DlgOptionsFileAssociation::SetItem(const QString& caption, const QString& value)
{
    const bool extensions = caption.endsWith(QLatin1String("/extensions"));
    const QString name = extensions ? caption.chopped(int(qstrlen("/extensions"))) : caption;
    const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    if (extensions) {
        // Selecting the item first runs the selection handler, which loads the field and decides
        // whether it is read-only for this type.
        m_list->setCurrentItem(found.first());
        if (m_extension->isReadOnly())
            return false;
        m_extension->setText(value);
        // setText does not emit textEdited, so it is emitted here to carry the value into the
        // type.
        emit m_extension->textEdited(value);
        return true;
    }
    if (value != QLatin1String("1") && value != QLatin1String("0"))
        return false;
    found.first()->setCheckState(value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    return true;
}
