/*
 * Offers three line-end modes in a combo box and a check box for converting the existing line
 * ends. The combo index is the mode number handed to the caller, so the order of the items must
 * not change. A change of mode runs updateCaption, and OK runs accept, which passes both choices
 * on before the dialog closes.
 */
#include "shell/kit/DlgEOLConversion.h"

#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

DlgEOLConversion::DlgEOLConversion(int defaultMode, Apply apply, QWidget* parent)
    : VemtoDialog(DialogIds::EOLConversion, parent), m_apply(std::move(apply))
{
    setWindowTitle(QStringLiteral("End-of-Line Setting"));
    auto* first = new QLabel(QStringLiteral("The line endings detected of the opening file are not consistent."), this);
    first->setObjectName(QString::number(ControlIds::EOLMessage1));
    auto* second = new QLabel(QStringLiteral("Please select end-of-line mode:"), this);
    second->setObjectName(QString::number(ControlIds::EOLMessage2));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QString::number(ControlIds::EOLMode));
    m_mode->addItems({ QStringLiteral("Dos (CR+LF)"), QStringLiteral("Mac (CR)"), QStringLiteral("Unix (LF)") });
    // A default outside 0 to 2 falls back to 0, so both -1 and 3 select the CR+LF item.
    m_mode->setCurrentIndex(defaultMode >= 0 && defaultMode <= 2 ? defaultMode : 0);
    m_convert = new QCheckBox(this);
    m_convert->setObjectName(QString::number(ControlIds::EOLConvertExisting));
    auto* separator = new CSeparator(this);
    separator->setObjectName(QString::number(ControlIds::EOLSeparator));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetDefaultButton(this, ok);

    SetClientSize(250, 84);
    AddAnchoredControlDlu(first, 4, 4, 242, 14, 15);
    AddAnchoredControlDlu(second, 4, 18, 242, 14, 13);
    AddAnchoredControlDlu(m_mode, 4, 32, 121, 14, 12);
    AddAnchoredControlDlu(m_convert, 4, 46, 242, 14, 12);
    AddAnchoredControlDlu(separator, -10, 60, 270, 1, 12);
    AddAnchoredControlDlu(ok, 100, 66, 50, 14, 12);

    // The starting index is already set by now, so the direct call below gives the check box its
    // first caption.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { updateCaption(); });
    updateCaption();
}

void DlgEOLConversion::updateCaption()
{
    // A tick given for one mode is not carried over to another; the user has to agree again.
    m_convert->setChecked(false);
    m_convert->setText(QStringLiteral("Also convert all existing end-of-line to %1 ").arg(m_mode->currentText()));
}

int DlgEOLConversion::selectedMode() const
{
    return m_mode->currentIndex();
}

bool DlgEOLConversion::convertExisting() const
{
    return m_convert->isChecked();
}

void DlgEOLConversion::accept()
{
    // Calling an empty std::function throws, so a dialog made without one just closes.
    if (m_apply)
        m_apply(selectedMode(), convertExisting());
    VemtoDialog::accept();
}
