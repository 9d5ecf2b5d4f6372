#pragma once

#include "shell/kit/VemtoDialog.h"

#include "refactor/ParameterModifier.h"
#include "resources/ResourceIds.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RefactorOperation;

// "Change Method Signature": access, return type, name and parameters of the method with a
// live preview; OK computes the operation and hands it on (to the preview).
class DlgChangeMethodParam : public VemtoDialog
{
    Q_OBJECT
public:
    using Receiver = std::function<void(std::unique_ptr<RefactorOperation> operation)>;
    // Answers the Parameter Info dialog (tests replace it); false for Cancel.
    using InfoEditor = std::function<bool(QString& type, QString& name, QString& value)>;

    DlgChangeMethodParam(ParameterModifier& modifier, int tabWidth, Receiver receiver, QWidget* parent = nullptr);

    void setInfoEditor(InfoEditor editor) { infoEditor = std::move(editor); }
    std::vector<SignatureRow> rows() const;
    QString previewText() const;

    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnUp();
    void OnDown();
    void accept() override;

private:
    void UpdatePreview();
    void UpdateButtons();
    void moveRow(int delta);
    void addRow(const SignatureRow& row, int at);
    bool editInfo(QString& type, QString& name, QString& value);

    ParameterModifier& modifier;
    int tabWidth;
    Receiver receiver;
    InfoEditor infoEditor;
    SignatureTexts texts;
    QString previewAtStart;
    QComboBox* access;
    QLineEdit* returnType;
    QLineEdit* name;
    QTreeWidget* list;
    QLabel* preview;
    QPushButton* addButton;
    QPushButton* editButton;
    QPushButton* removeButton;
    QPushButton* upButton;
    QPushButton* downButton;
    QPushButton* ok;
};
