#pragma once

#include "options/DlgOptionsBase.h"
#include "project/AdmFileType.h"

#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;

// The file types with a tick each for "opens with this program". The page edits its own
// copy of the file-type table: Save makes or removes the desktop associations, writes the
// "FileTypes" element and then gives the copy to the program; Cancel leaves the program's
// table as it was.
class DlgOptionsFileAssociation : public DlgOptionsBase
{
    Q_OBJECT
public:
    DlgOptionsFileAssociation(QDialog* owner, OptionsEffects& effects);

    bool SaveOptions(TiXmlElement& options) override;
    void RestoreDefaults() override;
    void RevertValues() override;
    QStringList DumpItems() const override;
    // Ticks a type ("1", "0") or sets its extensions ("NAME/extensions" = text).
    bool SetItem(const QString& caption, const QString& value) override;

    QListWidget* typeList() const { return m_list; }
    QLineEdit* extensionEdit() const { return m_extension; }
    // Fills the list from the page's table: ticks from the types' defaults or from the desktop.
    void FillTypeList(bool useDefaultFlags);

private:
    AdmFileType* typeOf(int row) const;
    void OnSelChangeTypes();

    std::vector<std::unique_ptr<AdmFileType>> m_types;
    QListWidget* m_list;
    QLineEdit* m_extension;
};
