#include "shell/kit/DlgEOLConversion.h"

#include "shell/kit/CSeparator.h"

#include "project/CGlobalSetting.h"

#include <Qsci/qsciscintillabase.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

DlgEOLConversion::DlgEOLConversion(QWidget* parent)
    : VemtoDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("End-of-Line Setting"));
    auto* line1 = new QLabel(QStringLiteral("The line endings detected of the opening file are not consistent."), this);
    line1->setObjectName(QString::number(IDC_MESSAGE1));
    auto* line2 = new QLabel(QStringLiteral("Please select end-of-line mode:"), this);
    line2->setObjectName(QString::number(IDC_MESSAGE2));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QString::number(IDC_MODE));
    // The edit component's own numbering: 0 CR+LF, 1 CR, 2 LF.
    m_mode->addItems({ QStringLiteral("Dos (CR+LF)"), QStringLiteral("Mac (CR)"), QStringLiteral("Unix (LF)") });
    m_convert = new QCheckBox(this);
    m_convert->setObjectName(QString::number(IDC_CONVERT));
    auto* separator = new CSeparator(this);
    separator->setObjectName(QString::number(IDC_SEPARATOR));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    connect(ok, &QPushButton::clicked, this, &DlgEOLConversion::accept);

    SetClientSize(250, 84);
    AddAnchoredControlDlu(line1, 4, 4, 242, 14, 15);
    AddAnchoredControlDlu(line2, 4, 18, 242, 14, 13);
    AddAnchoredControlDlu(m_mode, 4, 32, 121, 14, 12);
    AddAnchoredControlDlu(m_convert, 4, 46, 242, 14, 12);
    AddAnchoredControlDlu(separator, -10, 60, 270, 1, 12);
    AddAnchoredControlDlu(ok, 100, 66, 50, 14, 12);
    SetDefaultButton(this, ok);

    int mode = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->defaultEOL : 0;
    if (mode < 0 || mode > 2)
        mode = 0;
    m_mode->setCurrentIndex(mode);
    onModeChanged();
    connect(m_mode, &QComboBox::currentIndexChanged, this, &DlgEOLConversion::onModeChanged);
}

void DlgEOLConversion::onModeChanged()
{
    m_convert->setChecked(false);
    m_convert->setText(QStringLiteral("Also convert all existing end-of-line to %1 ").arg(m_mode->currentText()));
}

void DlgEOLConversion::accept()
{
    const int mode = m_mode->currentIndex();
    if (m_editor && mode >= 0) {
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, mode);
        if (m_convert->isChecked())
            m_editor->SendScintilla(QsciScintillaBase::SCI_CONVERTEOLS, mode);
    }
    VemtoDialog::accept();
}
