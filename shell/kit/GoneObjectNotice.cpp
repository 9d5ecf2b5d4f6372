/*
 * Tells the user in an information box that the object being edited no longer exists.
 */
#include "shell/kit/GoneObjectNotice.h"

#include "shell/kit/PromptService.h"

void GoneObjectNotice::tell(const QString& kind)
{
    PromptService::messageBox(QStringLiteral("The %1 was closed or removed while this dialog was open: nothing was written.").arg(kind),
                              PromptService::MB_ICONINFORMATION);
}
