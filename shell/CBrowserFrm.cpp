/*
 * Lays out a browser page: an optional toolbar with an address box above the view. Enter in the
 * box sends the typed text to the view's navigate(); the way back runs through SetAddressText,
 * which the owner of the frame calls. Without the toolbar the box pointer stays null, so
 * SetAddressText and resizeEvent test it first.
 */
#include "shell/CBrowserFrm.h"

#include "shell/CBrowserView.h"
#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

CBrowserFrm::CBrowserFrm(CBrowserView* view, bool withToolbar, QWidget* parent)
    : QWidget(parent), m_view(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (withToolbar) {
        m_toolbar = new QToolBar(QStringLiteral("ChildFrame Toolbar"), this);
        m_toolbar->setObjectName(QStringLiteral("ChildFrame Toolbar"));
        m_toolbar->setIconSize(QSize(16, 15));
        QAction* refresh = m_toolbar->addAction(QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)),
                                                QStringLiteral("Refresh this page"));
        refresh->setData(ShellIds::ID_REFRESH_PAGE);
        connect(refresh, &QAction::triggered, view, &CBrowserView::reloadPage);
        // Pages load at once here: there is never a load to stop.
        QAction* stop = m_toolbar->addAction(QIcon::fromTheme(QStringLiteral("process-stop"), style()->standardIcon(QStyle::SP_BrowserStop)),
                                             QStringLiteral("Stop loading this page"));
        stop->setData(ShellIds::ID_STOP_LOADING);
        m_toolbar->addSeparator();
        m_toolbar->addWidget(new QLabel(LoadResourceString(StringIds::AddressLabel), m_toolbar));
        m_address = new QLineEdit(m_toolbar);
        m_address->setObjectName(QStringLiteral("address"));
        m_address->setProperty("controlId", AddressBoxId);
        // A maximum, not a fixed width: the box must never hold the frame wider than it is.
        m_address->setMinimumWidth(0);
        m_address->setMaximumWidth(500);
        m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_toolbar->addWidget(m_address);
        layout->addWidget(m_toolbar);
        // The view is the context object, so the connection ends with it. QLineEdit::setText does
        // not emit returnPressed, so showing an address starts no navigation.
        connect(m_address, &QLineEdit::returnPressed, view, [this] { m_view->navigate(m_address->text()); });
    }
    // The frame becomes the view's owner. The stretch factor gives the view the height that the
    // toolbar leaves.
    view->setParent(this);
    layout->addWidget(view, 1);
}

void CBrowserFrm::SetAddressText(const QString& text)
{
    if (m_address)
        m_address->setText(text);
}

void CBrowserFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Replaces the 500 set at construction: a frame 800 wide allows 650. Below 150 the difference
    // is negative, and qMax keeps the limit at 0.
    if (m_address)
        m_address->setMaximumWidth(qMax(0, event->size().width() - 150));
}
