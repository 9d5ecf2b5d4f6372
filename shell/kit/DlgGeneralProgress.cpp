/*
 * Maps percentages onto the range the caller gave the bar, using limits read at each show, or at
 * the first SetPercent if that comes earlier.
 */
#include "shell/kit/DlgGeneralProgress.h"

#include <QProgressBar>
#include <QVBoxLayout>

DlgGeneralProgress::DlgGeneralProgress(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QString::number(IDC_PROGRESS));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
}

void DlgGeneralProgress::readRange()
{
    m_low = m_bar->minimum();
    m_high = m_bar->maximum();
    m_rangeRead = true;
}

void DlgGeneralProgress::showEvent(QShowEvent* event)
{
    // The range is the one the caller set before opening the dialog.
    readRange();
    QDialog::showEvent(event);
}

void DlgGeneralProgress::SetPercent(int percent)
{
    if (!m_rangeRead)
        readRange();
    // With limits 10 and 60, 33 percent gives 1650, then 16.5, cut to 16, so the bar stands at 26.
    const qint64 product = qint64(m_high - m_low) * percent;
    m_bar->setValue(m_low + int(double(product) / 100.0));
}
