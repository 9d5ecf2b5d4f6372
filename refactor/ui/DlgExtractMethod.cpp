/*
 * Asks for the new method's name and access and shows the header they give. The strategy holds the
 * current choice: UpdatePreview() writes name and access into it and reads the signature text
 * back, and accept() does so once more before the operation is created. The dialog then closes and
 * the receiver gets the operation.
 */
#include "refactor/ui/DlgExtractMethod.h"

#include "refactor/ExtractMethod.h"
#include "refactor/RefactorOperation.h"

#include "foundation/NameChecks.h"
#include "shell/kit/PromptService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DlgExtractMethod::DlgExtractMethod(ExtractMethod& extractor, int tabs, Receiver to, QWidget* parent)
    : VemtoDialog(IDD, parent), strategy(extractor), tabWidth(tabs), receiver(std::move(to))
{
    setObjectName(QStringLiteral("DlgExtractMethod"));
    setWindowTitle(QStringLiteral("Extract Method"));
    setHelpTopic(QStringLiteral("RefactorExMethod.html"));
    name = new QLineEdit(this);
    name->setObjectName(QString::number(IDC_NAME));
    access = new QComboBox(this);
    access->setObjectName(QString::number(IDC_ACCESS));
    access->addItems({QStringLiteral("<default>"), QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public")});
    // Index 1 is "private", the starting choice.
    access->setCurrentIndex(1);
    preview = new QLabel(this);
    preview->setObjectName(QString::number(IDC_PREVIEW));
    preview->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Method Name:"), this), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Access Modifier:"), this), 1, 0);
    grid->addWidget(access, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Preview:"), this), 2, 0);
    grid->addWidget(preview, 3, 0, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgExtractMethod::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgExtractMethod::reject);
    connect(name, &QLineEdit::textChanged, this, &DlgExtractMethod::UpdatePreview);
    connect(access, &QComboBox::currentIndexChanged, this, &DlgExtractMethod::UpdatePreview);
    // Shows a header before anything is typed, using the placeholder name.
    UpdatePreview();
    ok->setEnabled(false);
    resize(420, sizeHint().height());
}

// Runs on each change of name or access. With an empty name the preview uses "methodName", which
// also goes into the strategy; OK is disabled in that state.
void DlgExtractMethod::UpdatePreview()
{
    QString text = name->text();
    ok->setEnabled(!text.isEmpty());
    if (text.isEmpty())
        text = QStringLiteral("methodName");
    // The first entry is a label for no modifier, so the strategy gets an empty string.
    const QString chosen = access->currentIndex() == 0 ? QString() : access->currentText();
    strategy.setNameAndAccess(text, chosen);
    preview->setText(strategy.buildSignatureText());
}

void DlgExtractMethod::accept()
{
    const QByteArray utf8 = name->text().toUtf8();
    // The text is checked as typed, without trimming. The empty test also keeps the placeholder
    // from becoming the method's real name.
    if (utf8.isEmpty() || !IsValidJavaIdentifier(utf8)) {
        PromptService::messageBox(QStringLiteral("Invalid method name."), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return;
    }
    // Makes sure the strategy holds the checked name and access, since createOperation is given
    // just the tab width.
    UpdatePreview();
    std::unique_ptr<RefactorOperation> operation = strategy.createOperation(tabWidth);
    // Closing comes before the receiver, so its own window does not open over this one.
    VemtoDialog::accept();
    if (receiver)
        receiver(std::move(operation));
}
