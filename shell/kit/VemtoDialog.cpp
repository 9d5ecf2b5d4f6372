#include "shell/kit/VemtoDialog.h"

#include "shell/kit/DesktopOpener.h"
#include "shell/kit/DialogGridLayout.h"
#include "shell/kit/PromptService.h"

#include "foundation/PathUtils.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>

namespace {
std::function<void(const QString&)> g_helpOpener;

// The client size the dialog placed its controls in, and whether they are laid out in a grid.
const char* const DesignSizeProperty = "quendrailDesignSize";
const char* const GridProperty = "quendrailGrid";

bool laidOut(const QWidget* dialog)
{
    return dialog->property(GridProperty).toBool();
}

// The placed controls of a dialog become a grid (see DialogGridLayout) before it is first
// shown: every text gets the room it needs at the dialog's font and the controls anchored to
// two opposite edges take the room when the dialog grows. A dialog with a layout of its own
// keeps it.
void layOutPlaced(VemtoDialog* dialog)
{
    const bool rebuild = laidOut(dialog);
    if (dialog->layout() && !rebuild)
        return;
    QList<DialogGridLayout::Placed> placed;
    for (const VemtoDialogControl& c : dialog->anchoredControls())
        if (c.window && c.window->parentWidget() == dialog)
            placed.append({ c.window, c.rect, c.anchors });
    dialog->setProperty(GridProperty, true);
    if (placed.isEmpty())
        return;
    delete dialog->layout();
    // A window placed without a client size was placed in the size it has.
    QSize design = dialog->property(DesignSizeProperty).toSize();
    if (!design.isValid() && dialog->isWindow())
        design = dialog->size();
    DialogGridLayout::build(dialog, placed, design, dialog->isWindow());
}
} // namespace

VemtoDialog::VemtoDialog(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId)
{
    setObjectName(QString::number(templateId));
}

VemtoDialog::~VemtoDialog() = default;

QRect VemtoDialog::dluToPixels(const QRect& dlu) const
{
    // Dialog units: a quarter of the dialog font's average character width, an eighth of its
    // height. The average is that of the 52 letters, rounded (not the font's own average
    // character, which a font may make narrower than its letters: the texts measured in
    // these units were then cut).
    const QFontMetrics fm(font());
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int cx = std::max(1, (letters / 26 + 1) / 2);
    const int cy = fm.height();
    return QRect(dlu.x() * cx / 4, dlu.y() * cy / 8, dlu.width() * cx / 4, dlu.height() * cy / 8);
}

void VemtoDialog::giveLabelsTheirControls()
{
    // A label's mnemonic moves to the control that follows it (the next focusable sibling,
    // in the order the dialog made them); a label that no control follows shows its text
    // without the mark, never a raw "&".
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() || label->textFormat() == Qt::RichText || !hasMnemonic(label->text()))
            continue;
        QWidget* next = nullptr;
        if (QWidget* parent = label->parentWidget()) {
            const QObjectList siblings = parent->children();
            for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size() && !next; ++i) {
                auto* w = qobject_cast<QWidget*>(siblings.at(i));
                if (w && !qobject_cast<QLabel*>(w) && w->focusPolicy() != Qt::NoFocus)
                    next = w;
            }
        }
        if (next)
            label->setBuddy(next);
        else
            label->setText(withoutMnemonic(label->text()));
    }
}

bool VemtoDialog::hasMnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return true;
        ++i; // "&&" is an ampersand
    }
    return false;
}

QString VemtoDialog::withoutMnemonic(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&x" shows x, "&&" one ampersand
        plain += text.at(i);
    }
    return plain;
}

void VemtoDialog::SetClientSize(int width, int height)
{
    const QRect r = dluToPixels(QRect(0, 0, width, height));
    resize(r.size());
    m_base = size();
    setProperty(DesignSizeProperty, r.size());
}

void VemtoDialog::AddAnchoredControlDlu(QWidget* control, int left, int top, int width, int height, int anchors)
{
    const QRect r = dluToPixels(QRect(left, top, width, height));
    AddAnchoredControl(control, r.x(), r.y(), r.width(), r.height(), anchors);
}

void VemtoDialog::AddAnchoredControl(QWidget* control, int left, int top, int width, int height, int anchors)
{
    const QRect r(left, top, width, height);
    // Once laid out, the rectangles stay as placed: the grid places the controls.
    const bool grid = laidOut(this);
    if (!grid)
        control->setGeometry(r);
    for (VemtoDialogControl& c : m_controls)
        if (c.window == control) {
            const bool same = c.anchors == anchors && c.rect == r;
            c.anchors = anchors;
            c.rect = r;
            if (grid && !same)
                layOutPlaced(this);
            return;
        }
    VemtoDialogControl c;
    c.window = control;
    c.anchors = anchors;
    c.rect = r;
    m_controls.append(c);
    if (grid)
        layOutPlaced(this);
}

void VemtoDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (laidOut(this))
        return;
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
    openHelpTopic(m_helpTopic);
    return true;
}

void VemtoDialog::openHelpTopic(const QString& topic)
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
    DesktopOpener::open(QUrl::fromLocalFile(page).toString());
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
    if (event->type() == QEvent::Polish && !laidOut(this)) {
        // The dialogs inside first (pages), so that this grid knows the room they need.
        QList<VemtoDialog*> inner = findChildren<VemtoDialog*>();
        std::reverse(inner.begin(), inner.end());
        for (VemtoDialog* d : inner)
            if (!laidOut(d))
                layOutPlaced(d);
        layOutPlaced(this);
    }
    if (event->type() == QEvent::Show) {
        giveLabelsTheirControls();
        // A dialog opens with the typing in its first field: a page (or nothing) holding the
        // focus would pass it to the default button.
        if (isWindow()) {
            QWidget* focus = focusWidget();
            if (!focus || focus->focusPolicy() == Qt::NoFocus) {
                QWidget* field = focus ? firstField(focus) : nullptr;
                if (!field)
                    field = firstField(this);
                if (field)
                    field->setFocus(Qt::TabFocusReason);
            }
        }
    }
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

QWidget* VemtoDialog::firstField(QWidget* area)
{
    if (!area)
        return nullptr;
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain())
        if (area->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(area) && (w->focusPolicy() & Qt::TabFocus))
            return w->focusProxy() ? w->focusProxy() : w;
    return nullptr;
}

void VemtoDialog::focusFirstField(QWidget* area)
{
    if (QWidget* field = firstField(area))
        field->setFocus(Qt::TabFocusReason);
    else if (area)
        area->setFocus(Qt::TabFocusReason);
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
