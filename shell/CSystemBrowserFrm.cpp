/*
 * Builds on CBrowserFrm, fixing its second constructor argument at false.
 */
#include "shell/CSystemBrowserFrm.h"

#include "shell/CSystemBrowserView.h"

CSystemBrowserFrm::CSystemBrowserFrm(CSystemBrowserView* view, QWidget* parent)
    : CBrowserFrm(view, false, parent)
{
}
