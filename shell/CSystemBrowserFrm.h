#pragma once

#include "shell/CBrowserFrm.h"

class CSystemBrowserView;

// The start page's frame: the page alone, without toolbar and address box.
class CSystemBrowserFrm : public CBrowserFrm
{
    Q_OBJECT
public:
    explicit CSystemBrowserFrm(CSystemBrowserView* view, QWidget* parent = nullptr);
};
