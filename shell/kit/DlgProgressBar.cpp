/*
 * Shows a line of text above a bar without blocking other windows, and repaints itself when the
 * caller moves the bar while it is visible.
 */
#include "shell/kit/DlgProgressBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

DlgProgressBar::DlgProgressBar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(QStringLiteral("Shutting down Quendrail IDE for Java..."), this);
    m_text->setObjectName(QString::number(IDC_TEXT));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QString::number(IDC_PROGRESS));
    m_bar->setRange(1, 100);
    m_bar->setTextVisible(false);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    setMinimumWidth(320);
}

void DlgProgressBar::SetText(const QString& text)
{
    m_text->setText(text);
}

void DlgProgressBar::SetPos(int position)
{
    // QProgressBar ignores a value outside its range, so with 1 to 100 a position of 0 leaves the
    // bar where it was.
    m_bar->setValue(position);
    if (isVisible())
        repaint();
}
