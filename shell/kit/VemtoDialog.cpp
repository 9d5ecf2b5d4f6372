#include "shell/kit/VemtoDialog.h"

#include "shell/kit/PromptService.h"

#include "foundation/PathUtils.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>

namespace {
std::function<void(const QString&)> g_helpOpener;
}

VemtoDialog::VemtoDialog(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId)
{
    setObjectName(QString::number(templateId));
}

VemtoDialog::~VemtoDialog() = default;

QRect VemtoDialog::dluToPixels(const QRect& dlu) const
{
    // Dialog units: a quarter of the average character width, an eighth of its height.
    const QFontMetrics fm(font());
    const int cx = fm.averageCharWidth();
    const int cy = fm.height();
    return QRect(dlu.x() * cx / 4, dlu.y() * cy / 8, dlu.width() * cx / 4, dlu.height() * cy / 8);
}

void VemtoDialog::SetClientSize(int width, int height)
{
    const QRect r = dluToPixels(QRect(0, 0, width, height));
    resize(r.size());
    m_base = size();
}

void VemtoDialog::AddAnchoredControlDlu(QWidget* control, int left, int top, int width, int height, int anchors)
{
    const QRect r = dluToPixels(QRect(left, top, width, height));
    AddAnchoredControl(control, r.x(), r.y(), r.width(), r.height(), anchors);
}

void VemtoDialog::AddAnchoredControl(QWidget* control, int left, int top, int width, int height, int anchors)
{
    const QRect r(left, top, width, height);
    control->setGeometry(r);
    for (VemtoDialogControl& c : m_controls)
        if (c.window == control) {
            c.anchors = anchors;
            c.rect = r;
            return;
        }
    VemtoDialogControl c;
    c.window = control;
    c.anchors = anchors;
    c.rect = r;
    m_controls.append(c);
}

void VemtoDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_base.isValid()) {
        m_base = event->size();
        return;
    }
    const int dx = event->size().width() - m_base.width();
    const int dy = event->size().height() - m_base.height();
    for (VemtoDialogControl& c : m_controls) {
        if (!(c.anchors & AnchorTop))
            c.rect.setTop(c.rect.top() + dy);
        if (c.anchors & AnchorBottom)
            c.rect.setBottom(c.rect.bottom() + dy);
        if (!(c.anchors & AnchorLeft))
            c.rect.setLeft(c.rect.left() + dx);
        if (c.anchors & AnchorRight)
            c.rect.setRight(c.rect.right() + dx);
        if (c.window)
            c.window->setGeometry(c.rect);
    }
    m_base = event->size();
    update();
}

QString VemtoDialog::helpPagePath(const QString& topic)
{
    return GetProgramFolder() + QStringLiteral("/help/") + topic;
}

void VemtoDialog::setHelpOpener(std::function<void(const QString&)> opener)
{
    g_helpOpener = std::move(opener);
}

bool VemtoDialog::Help()
{
    showHelpTopic(m_helpTopic);
    return true;
}

void VemtoDialog::showHelpTopic(const QString& topic)
{
    const QString page = helpPagePath(topic);
    if (g_helpOpener) {
        g_helpOpener(page);
        return;
    }
    if (!QFileInfo::exists(page)) {
        PromptService::messageBox(QStringLiteral("The help page %1 is missing.").arg(page),
                                  PromptService::MB_OK | PromptService::MB_ICONWARNING);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void VemtoDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        Help();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool VemtoDialog::event(QEvent* event)
{
    // F1 pressed in any control reaches the dialog as a shortcut override first.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            key->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

void VemtoDialog::SetDefaultButton(QDialog* dialog, QPushButton* button)
{
    if (!button || button->window() != dialog)
        return;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setDefault(b == button);
        b->setAutoDefault(b == button);
    }
}
