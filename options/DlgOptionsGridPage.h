#pragma once

#include "options/DlgOptionsBase.h"
#include "project/OptionTable.h"

#include <QSet>

class PropertyGrid;

// The property-grid page: its categories and items come from the table of options for its
// page number; Save stores every item into the settings and writes the page's elements.
// Pages with effects of their own override OnApplied and the grid's notifications.
class DlgOptionsGridPage : public DlgOptionsBase
{
    Q_OBJECT
public:
    DlgOptionsGridPage(int page, const QString& caption, const QString& helpTopic, QDialog* owner, OptionsEffects& effects);

    bool SaveOptions(TiXmlElement& options) override;
    void RestoreDefaults() override;
    void RevertValues() override;
    QStringList DumpItems() const override;
    bool SetItem(const QString& caption, const QString& value) override;

    PropertyGrid* grid() const { return m_grid; }
    int page() const { return m_page; }

protected:
    // Creates the items from the settings (base initialisation of the page).
    void BuildItems();
    // The page's apply step: items into the settings, then OnApplied with the captions that
    // changed since the last save; the saved values are renewed when the page says so.
    void ApplyOptions();
    virtual void OnApplied(const QSet<QString>& changed) { (void)changed; }
    virtual bool RenewsSavedValues() const { return true; }
    // After Restore to Default put the restore values in (no change was reported).
    virtual void OnRestored() {}
    const OptionRow* rowOf(const QString& caption) const;
    OptionValue itemValue(const OptionRow& row) const;
    void setItemValue(const OptionRow& row, const OptionValue& value, bool notify = false);

private:
    int m_page;
    QList<const OptionRow*> m_rows;
    PropertyGrid* m_grid;
};
