/*
 * Extends the compiler profile's name and home page with a port row, and can lock its fields while
 * their texts stay readable.
 */
#include "options/DlgServerGeneral.h"

#include "options/ProfileIds.h"

#include "projectui/PageControls.h"

#include <QLineEdit>
#include <QPushButton>

DlgServerGeneral::DlgServerGeneral(QDialog* owner)
    : DlgCompilerGeneral(owner, ProfileIds::ServerGeneralPage, QStringLiteral("ServerProGenTomcat.html"), ProfileIds::ServerNameLabel,
                         ProfileIds::ServerHomeLabel)
{
    pagecontrols::label(this, ProfileIds::ServerPortLabel, QStringLiteral("&Port"), 4, 40, 70, 14);
    m_port = pagecontrols::edit(this, ProfileIds::ServerPort, 80, 40, 30, 14);
    pagecontrols::pairLabels(this);
}

void DlgServerGeneral::setLocked(bool locked)
{
    // Read-only fields, unlike disabled ones, still let the user select and copy the text; a
    // button has no such state and is disabled.
    nameEdit()->setReadOnly(locked);
    homeEdit()->setReadOnly(locked);
    m_port->setReadOnly(locked);
    browseButton()->setEnabled(!locked);
}
