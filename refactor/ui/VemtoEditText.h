#pragma once

#include "refactor/EditText.h"

#include <QPointer>

class VemtoView;

// An editor view's text as the refactorings read it, through the edit component's messages.
// The view may close meanwhile: a gone view reads as an empty text.
class VemtoEditText : public EditText
{
public:
    explicit VemtoEditText(VemtoView* view = nullptr);

    void setView(VemtoView* next);
    VemtoView* view() const { return target.data(); }

    int selectionStart() const override;
    int selectionEnd() const override;
    int length() const override;
    int lineFromPosition(int position) const override;
    int column(int position) const override;
    int findColumn(int line, int column) const override;
    char charAt(int position) const override;
    int styleAt(int position) const override;
    QByteArray textRange(int start, int end) const override;
    int lineIndentation(int line) const override;
    int indentWidth() const override;
    int tabWidth() const override;
    int eolMode() const override;

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QPointer<VemtoView> target;
};
