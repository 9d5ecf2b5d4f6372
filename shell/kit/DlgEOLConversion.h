#pragma once

#include "shell/kit/VemtoDialog.h"

#include <functional>

class QCheckBox;
class QComboBox;

// The choice of line ends for a file whose line ends are not consistent. The caller hands
// in how to apply the choice to its edit component (mode 0 CR+LF, 1 CR, 2 LF; convert the
// existing line ends or not); OK applies it, Esc changes nothing.
class DlgEOLConversion : public VemtoDialog
{
    Q_OBJECT
public:
    using Apply = std::function<void(int mode, bool convertExisting)>;

    DlgEOLConversion(int defaultMode, Apply apply, QWidget* parent = nullptr);

    int selectedMode() const;
    bool convertExisting() const;

    void accept() override;

private:
    void updateCaption();

    QComboBox* m_mode;
    QCheckBox* m_convert;
    Apply m_apply;
};
