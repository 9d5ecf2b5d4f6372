#pragma once

#include "shell/kit/VemtoDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Controls of the project pages, named by their ids and placed in dialog units.
namespace pagecontrols {

template <typename T>
T* place(VemtoDialog* page, T* control, int id, int x, int y, int w, int h, int anchors = VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop)
{
    control->setObjectName(QString::number(id));
    page->AddAnchoredControlDlu(control, x, y, w, h, anchors);
    return control;
}

inline QLabel* label(VemtoDialog* page, int id, const QString& text, int x, int y, int w, int h)
{
    return place(page, new QLabel(text, page), id, x, y, w, h);
}

inline QLineEdit* edit(VemtoDialog* page, int id, int x, int y, int w, int h, int anchors = VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop)
{
    return place(page, new QLineEdit(page), id, x, y, w, h, anchors);
}

inline QCheckBox* check(VemtoDialog* page, int id, const QString& text, int x, int y, int w, int h)
{
    return place(page, new QCheckBox(text, page), id, x, y, w, h);
}

inline QPushButton* button(VemtoDialog* page, int id, const QString& text, int x, int y, int w, int h,
                           int anchors = VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop)
{
    auto* b = place(page, new QPushButton(text, page), id, x, y, w, h, anchors);
    b->setAutoDefault(false);
    return b;
}

// Gives each label with a mnemonic the next focusable control made after it as its buddy,
// so that the "&" underlines its key (shown as written otherwise) and the key reaches the control.
inline void pairLabels(QWidget* page)
{
    QLabel* pending = nullptr;
    for (QObject* child : page->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            pending = label->text().contains(QLatin1Char('&')) && !label->buddy() ? label : nullptr;
            continue;
        }
        if (pending && widget->focusPolicy() != Qt::NoFocus) {
            pending->setBuddy(widget);
            pending = nullptr;
        }
    }
}

// A control that the page's kind has no use for.
inline void retire(QWidget* control)
{
    control->hide();
    control->setEnabled(false);
}

} // namespace pagecontrols
