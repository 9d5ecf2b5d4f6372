#pragma once

#include "shell/CBrowserDoc.h"

// The start page's document (template 221): its tab shows "Start Page".
class CSystemBrowserDoc : public CBrowserDoc
{
    Q_OBJECT
public:
    using CBrowserDoc::CBrowserDoc;

    Kind kind() const override { return SystemBrowserDocument; }
    QString title() const override;

protected:
    CBrowserFrm* createFrame(QWidget* parent) override;
    void onNavigateComplete(const QString&, const QString&) override {}
};
