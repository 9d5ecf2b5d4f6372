#pragma once

#include "rundebug/ui/DlgLocalPopup.h"

#include <QObject>
#include <QPointer>

#include <functional>

class JdvComponent;
class PanLocal;

// The root value pop-up of an editor's hover: looks the expression up in the Locals pane
// and shows its node, replacing the previous pop-up. The pop-ups close when the Locals
// pane clears (resume, step, frame change), so they never outlive its nodes.
class DebugValueHover : public QObject
{
    Q_OBJECT
public:
    DebugValueHover(PanLocal* locals, std::function<void(const QString&, JdvComponent*)> addWatch,
                    QObject* parent = nullptr);
    ~DebugValueHover() override;

    // The pop-up for the expression, or null when no node matches it.
    DlgLocalPopup* showValue(const QString& expression, QWidget* parent = nullptr);
    DlgLocalPopup* popup() const { return popup_; }
    void close();

private:
    PanLocal* locals_;
    std::function<void(const QString&, JdvComponent*)> addWatch_;
    QPointer<DlgLocalPopup> popup_;
};
