/*
 * Keeps the caption, which is also the window title, and sets a general help topic that derived
 * constructors can replace.
 */
#include "options/DlgOptionsBase.h"

#include "options/OptionsEffects.h"

DlgOptionsBase::DlgOptionsBase(int templateId, QDialog* owner, OptionsEffects& effects)
    : DlgWizardPane(templateId, owner), m_effects(effects)
{
    setHelpTopic(QStringLiteral("OptionsSettings.html"));
}

void DlgOptionsBase::SetCaption(const QString& caption)
{
    m_caption = caption;
    setWindowTitle(caption);
}
