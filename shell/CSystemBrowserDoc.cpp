/*
 * Swaps the base title start.htm, matched case-sensitively, for a readable one and pairs the
 * page's frame with its view.
 */
#include "shell/CSystemBrowserDoc.h"

#include "shell/CSystemBrowserFrm.h"
#include "shell/CSystemBrowserView.h"

#include <QFileInfo>

QString CSystemBrowserDoc::title() const
{
    const QString base = CBrowserDoc::title();
    return base == QLatin1String("start.htm") ? QStringLiteral("Start Page") : base;
}

CBrowserFrm* CSystemBrowserDoc::createFrame(QWidget* parent)
{
    return new CSystemBrowserFrm(new CSystemBrowserView, parent);
}
