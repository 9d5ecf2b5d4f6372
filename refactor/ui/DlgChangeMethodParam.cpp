/*
 * Lets the user edit a method's access, return type, name and parameters, and turns the outcome
 * into a RefactorOperation. The rows of the tree are the working copy of the parameters: the
 * handlers change them, and rows() reads them back for the preview, the duplicate check and the
 * operation. A row remembers the index of the old parameter it stands for, or -1 if it was added
 * here. The preview text taken at the end of construction is the baseline, and OK is enabled while
 * the current text differs from it. accept() checks the header, builds the operation, closes the
 * dialog and then calls the receiver.
 */
#include "refactor/ui/DlgChangeMethodParam.h"

#include "refactor/RefactorOperation.h"
#include "refactor/ui/DlgChangeMethodParamInfo.h"

#include "shell/kit/PromptService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data role on column 0 that holds SignatureRow::oldIndex. The value -1 marks a parameter added in
// this dialog, which is also what makes a row editable.
constexpr int IndexRole = Qt::UserRole;

// The object name is the control id in decimal. Auto-default is off so that a focused side button
// does not take over Enter from OK, which is made the default explicitly.
QPushButton* button(QWidget* parent, const char* text, int id)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* text, int id)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::number(id));
    return l;
}

} // namespace

// The modifier is kept by reference, so it must outlive the dialog. The texts are copied from it
// once and serve later as the old side of the signature.
DlgChangeMethodParam::DlgChangeMethodParam(ParameterModifier& strategy, int tabs, Receiver to, QWidget* parent)
    : VemtoDialog(0, parent), modifier(strategy), tabWidth(tabs), receiver(std::move(to)), texts(strategy.currentTexts())
{
    setObjectName(QStringLiteral("DlgChangeMethodParam"));
    setWindowTitle(QStringLiteral("Change Method Signature"));
    setHelpTopic(QStringLiteral("RefactorChangeMethod.html"));
    access = new QComboBox(this);
    access->setObjectName(QString::number(ControlIds::ChangeParamAccess));
    // The modifiers carry a trailing space because the chosen text goes into the signature as it
    // stands. findText matches the whole string, so oldAccess must be spelled with that space too;
    // without a match it gives -1 and no entry is selected.
    access->addItems({QStringLiteral("<default>"), QStringLiteral("private "), QStringLiteral("protected "), QStringLiteral("public ")});
    access->setCurrentIndex(texts.oldAccess.isEmpty() ? 0 : access->findText(texts.oldAccess));
    returnType = new QLineEdit(texts.oldReturnType, this);
    returnType->setObjectName(QString::number(ControlIds::ChangeParamReturnType));
    name = new QLineEdit(texts.oldName, this);
    name->setObjectName(QString::number(ControlIds::ChangeParamName));
    list = new QTreeWidget(this);
    list->setObjectName(QString::number(ControlIds::ChangeParamList));
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Default value")});
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    for (int c = 0; c < 3; ++c)
        list->setColumnWidth(c, 115);
    preview = new QLabel(this);
    preview->setObjectName(QString::number(ControlIds::ChangeParamPreview));
    preview->setTextFormat(Qt::PlainText);
    preview->setWordWrap(true);
    addButton = button(this, "Add", ControlIds::ChangeParamAdd);
    editButton = button(this, "Edit...", ControlIds::ChangeParamEdit);
    removeButton = button(this, "Remove", ControlIds::ChangeParamRemove);
    upButton = button(this, "Up", ControlIds::ChangeParamUp);
    downButton = button(this, "Down", ControlIds::ChangeParamDown);
    ok = button(this, "OK", 1);
    ok->setDefault(true);
    QPushButton* cancel = button(this, "Cancel", 2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "Access Modifier", ControlIds::ChangeParamAccessLabel), 0, 0);
    grid->addWidget(label(this, "Return Type", ControlIds::ChangeParamReturnLabel), 0, 1);
    grid->addWidget(label(this, "Method Name", ControlIds::ChangeParamNameLabel), 0, 2);
    grid->addWidget(access, 1, 0);
    grid->addWidget(returnType, 1, 1);
    grid->addWidget(name, 1, 2);
    grid->addWidget(list, 2, 0, 1, 3);
    grid->addWidget(label(this, "Preview", ControlIds::ChangeParamPreviewLabel), 3, 0);
    grid->addWidget(preview, 4, 0, 1, 3);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {addButton, editButton, removeButton})
        side->addWidget(b);
    side->addSpacing(8);
    side->addWidget(upButton);
    side->addWidget(downButton);
    side->addStretch(1);
    side->addWidget(ok);
    side->addWidget(cancel);
    grid->addLayout(side, 2, 3, 3, 1);
    grid->setRowStretch(2, 1);

    // Inserting at the current count appends, so the rows keep the order of currentRows().
    for (const SignatureRow& row : strategy.currentRows())
        addRow(row, list->topLevelItemCount());
    // A constructor keeps its name and has no return type.
    const bool constructor = modifier.getMethod() && modifier.getMethod()->isConstructor();
    // Without a method the flag is false and both fields stay editable.
    returnType->setEnabled(!constructor);
    name->setEnabled(!constructor);
    // The typing goes into the first text field (a constructor's are fixed: its parameters).
    if (constructor)
        list->setFocus(Qt::TabFocusReason);
    else
        returnType->setFocus(Qt::TabFocusReason);

    // The signals are connected after the fields and rows are filled, so filling them does not run
    // the handlers before the baseline exists.
    connect(access, &QComboBox::currentIndexChanged, this, &DlgChangeMethodParam::UpdatePreview);
    connect(returnType, &QLineEdit::textChanged, this, &DlgChangeMethodParam::UpdatePreview);
    connect(name, &QLineEdit::textChanged, this, &DlgChangeMethodParam::UpdatePreview);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &DlgChangeMethodParam::UpdateButtons);
    connect(addButton, &QPushButton::clicked, this, &DlgChangeMethodParam::OnAdd);
    connect(editButton, &QPushButton::clicked, this, &DlgChangeMethodParam::OnEdit);
    connect(removeButton, &QPushButton::clicked, this, &DlgChangeMethodParam::OnRemove);
    connect(upButton, &QPushButton::clicked, this, &DlgChangeMethodParam::OnUp);
    connect(downButton, &QPushButton::clicked, this, &DlgChangeMethodParam::OnDown);
    connect(ok, &QPushButton::clicked, this, &DlgChangeMethodParam::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgChangeMethodParam::reject);

    // The baseline needs the finished rows and fields; taken earlier, it would differ from the
    // untouched dialog's text and the first refresh would enable OK without a real change.
    previewAtStart = previewText();
    preview->setText(previewAtStart);
    UpdateButtons();
    ok->setEnabled(false);
    resize(620, 340);
}

// The tree takes ownership of the item. The old index is stored in the item itself, so it travels
// with the row when the row is moved.
void DlgChangeMethodParam::addRow(const SignatureRow& row, int at)
{
    auto* item = new QTreeWidgetItem({row.type, row.name, row.value});
    item->setData(0, IndexRole, row.oldIndex);
    list->insertTopLevelItem(at, item);
}

// The order of the result is the order on screen, while oldIndex tells where a parameter came
// from. If the row with old index 1 is moved above the one with old index 0, the result's indices
// read 1, 0.
std::vector<SignatureRow> DlgChangeMethodParam::rows() const
{
    std::vector<SignatureRow> result;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        result.push_back({item->data(0, IndexRole).toInt(), item->text(0), item->text(1), item->text(2)});
    }
    return result;
}

QString DlgChangeMethodParam::previewText() const
{
    return ParameterModifier::previewText(access->currentText(), returnType->text(), name->text(), rows());
}

// Compares texts instead of keeping a "changed" flag, so undoing an edit disables OK again: moving
// a row up and then down restores the starting text.
void DlgChangeMethodParam::UpdatePreview()
{
    const QString text = previewText();
    preview->setText(text);
    ok->setEnabled(text != previewAtStart);
}

// An item can be current without being selected, hence both tests. With three rows, index 0
// enables Down, index 1 enables Up and Down, and index 2 enables Up; with no selection the index
// is -1 and Up, Down and Edit are all disabled.
void DlgChangeMethodParam::UpdateButtons()
{
    QTreeWidgetItem* item = list->currentItem();
    const bool selected = item && item->isSelected();
    const int index = selected ? list->indexOfTopLevelItem(item) : -1;
    upButton->setEnabled(selected && index > 0);
    downButton->setEnabled(selected && index < list->topLevelItemCount() - 1);
    editButton->setEnabled(selected && item->data(0, IndexRole).toInt() == -1);
}

// The arguments carry the starting values in and the entered ones out. When the built-in dialog is
// cancelled they are left as they were. An installed infoEditor replaces that dialog entirely.
bool DlgChangeMethodParam::editInfo(QString& type, QString& parameterName, QString& value)
{
    if (infoEditor)
        return infoEditor(type, parameterName, value);
    DlgChangeMethodParamInfo dialog(this);
    dialog.type = type;
    dialog.name = parameterName;
    dialog.value = value;
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return false;
    type = dialog.type;
    parameterName = dialog.name;
    value = dialog.value;
    return true;
}

void DlgChangeMethodParam::OnAdd()
{
    QString type, parameterName, value;
    if (!editInfo(type, parameterName, value))
        return;
    // Checked before anything is inserted, so a refused name leaves the tree and the preview
    // unchanged.
    if (ParameterModifier::nameTaken(rows(), parameterName)) {
        PromptService::messageBox(QStringLiteral("Duplicated name."), PromptService::MB_OK);
        return;
    }
    // The place is worked out from the rows as they are before the insertion, and is then used as
    // the insertion index.
    const int at = modifier.placeForAddedRow(rows());
    addRow({-1, type, parameterName, value}, at);
    list->setCurrentItem(list->topLevelItem(at));
    UpdatePreview();
    UpdateButtons();
}

// OnEdit is public and can be called while the Edit button is disabled, so it repeats the button's
// condition. The edited values stay in local copies until the checks have passed.
void DlgChangeMethodParam::OnEdit()
{
    QTreeWidgetItem* item = list->currentItem();
    if (!item || item->data(0, IndexRole).toInt() != -1)
        return; // old parameters are only moved or removed
    QString type = item->text(0), parameterName = item->text(1), value = item->text(2);
    if (!editInfo(type, parameterName, value))
        return;
    if (type == item->text(0) && parameterName == item->text(1) && value == item->text(2))
        return;
    // The row's own index is passed along so that changing just the type or value does not make
    // the row clash with its own name.
    if (ParameterModifier::nameTaken(rows(), parameterName, list->indexOfTopLevelItem(item))) {
        PromptService::messageBox(QStringLiteral("Duplicated name."), PromptService::MB_OK);
        return;
    }
    item->setText(0, type);
    item->setText(1, parameterName);
    item->setText(2, value);
    UpdatePreview();
}

// Old and added parameters can both be removed.
void DlgChangeMethodParam::OnRemove()
{
    QTreeWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const int index = list->indexOfTopLevelItem(item);
    // takeTopLevelItem only detaches the item and gives up ownership, so it has to be deleted
    // here.
    delete list->takeTopLevelItem(index);
    const int count = list->topLevelItemCount();
    // Selects the row that moved into the gap, or the new last row. Removing index 2 of three
    // leaves two rows and gives min(2, 1) = 1; removing index 0 selects the former second row. An
    // emptied list has nothing to select.
    if (count > 0)
        list->setCurrentItem(list->topLevelItem(qMin(index, count - 1)));
    UpdatePreview();
    UpdateButtons();
}

// Moves the current row by delta places and does nothing at either end of the list.
void DlgChangeMethodParam::moveRow(int delta)
{
    QTreeWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const int index = list->indexOfTopLevelItem(item);
    const int target = index + delta;
    if (target < 0 || target >= list->topLevelItemCount())
        return;
    // The target index also fits the shortened list: moving index 1 of three down gives target 2,
    // and after the removal two rows are left, so inserting at 2 appends. The same item goes back
    // in, with its old index.
    QTreeWidgetItem* taken = list->takeTopLevelItem(index);
    list->insertTopLevelItem(target, taken);
    // Taking the item out ends its being current, so it is selected again and repeated Up or Down
    // clicks keep moving the same row.
    list->setCurrentItem(taken);
    UpdatePreview();
    UpdateButtons();
}

void DlgChangeMethodParam::OnUp()
{
    moveRow(-1);
}

void DlgChangeMethodParam::OnDown()
{
    moveRow(1);
}

void DlgChangeMethodParam::accept()
{
    // Guards calls that do not come through the OK button, which is disabled in this state.
    if (previewText() == previewAtStart)
        return;
    const QString refused = ParameterModifier::checkHeader(texts.oldReturnType, returnType->text(), name->text());
    if (!refused.isEmpty()) {
        PromptService::messageBox(refused, PromptService::MB_OK | PromptService::MB_ICONERROR);
        return;
    }
    // Starts from the texts read at construction, so the old values stay next to the new ones.
    SignatureTexts chosen = texts;
    // "<default>" is only a label in the list and stands for no modifier, so it becomes an empty
    // string. The other entries keep their trailing space.
    chosen.newAccess = access->currentIndex() == 0 ? QString() : access->currentText();
    chosen.newReturnType = returnType->text().trimmed();
    chosen.newName = name->text().trimmed();
    std::unique_ptr<RefactorOperation> operation = modifier.createOperation(rows(), chosen, tabWidth);
    // The operation is built first and the dialog closed before the receiver runs, so what the
    // receiver opens does not appear over this dialog. The qualified call reaches the base class
    // and does not enter this override again.
    VemtoDialog::accept();
    if (receiver)
        receiver(std::move(operation));
}
