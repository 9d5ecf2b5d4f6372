#pragma once

#include "shell/CBrowserView.h"

#include <functional>

class CTarnGuiApp;

// The start page's view: its "quendrailp://" links run program commands instead of
// navigating; links and text cannot be dragged. The page's one script, the check box that
// switches the start page off, is shown as a check-box link to the address it would go to.
class CSystemBrowserView : public CBrowserView
{
    Q_OBJECT
public:
    explicit CSystemBrowserView(QWidget* parent = nullptr);

    // Runs the command of a start-page address.
    void runCommand(const QString& address);
    // Writes the page again, forgets it as a recent file and shows it again.
    void reloadPage() override;

    // The check box's markup as the view shows it.
    static QString replaceCheckBox(const QString& html);

protected:
    bool beforeNavigate(const QString& address) override;
    QString prepareHtml(const QString& html) override { return replaceCheckBox(html); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_leftDown = false;
    bool m_rightDown = false;
};
