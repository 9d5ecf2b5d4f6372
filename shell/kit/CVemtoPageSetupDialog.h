#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

#include <array>

class QDoubleSpinBox;

// Page Setup: the four print margins, shown in inches and kept in thousandths of an inch.
class CVemtoPageSetupDialog : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::PageSetup, IDC_LEFT = ControlIds::PageSetupLeft, IDC_TOP = ControlIds::PageSetupTop,
           IDC_RIGHT = ControlIds::PageSetupRight, IDC_BOTTOM = ControlIds::PageSetupBottom };
    enum Margin { Left, Top, Right, Bottom };

    explicit CVemtoPageSetupDialog(QWidget* parent = nullptr);

    // In thousandths of an inch.
    void setMargin(Margin which, int thousandths);
    int margin(Margin which) const;
    QDoubleSpinBox* field(Margin which) const { return m_fields[which]; }
    // "Restore to Default": one inch each.
    void OnRestoreDefault();

private:
    std::array<QDoubleSpinBox*, 4> m_fields{};
};
