/*
 * Takes over the base class's command page unchanged and gives the page, help topic and two
 * controls their own ids.
 */
#include "options/DlgRunProfileCommand.h"

#include <QCheckBox>
#include <QPlainTextEdit>

DlgRunProfileCommand::DlgRunProfileCommand(QDialog* owner)
    : DlgCompilerCommand(owner)
{
    setObjectName(QStringLiteral("166"));
    setHelpTopic(QStringLiteral("RunProCom.html"));
    commandEdit()->setObjectName(QStringLiteral("1159"));
    customEdit()->setObjectName(QStringLiteral("237"));
}
