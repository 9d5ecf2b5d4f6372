#pragma once

#include "shell/kit/DlgWizardPane.h"

class OptionsEffects;
class TiXmlElement;

// The base of every page of the Options dialog and its life cycle: a page is built from the
// settings, Save applies it and appends its element to "options", Restore to Default and
// Undo Change change only the page's controls, Cancel discards them.
class DlgOptionsBase : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgOptionsBase(int templateId, QDialog* owner, OptionsEffects& effects);

    virtual void DiscardChanges() {}
    virtual bool SaveOptions(TiXmlElement& options) { (void)options; return true; }
    virtual void RestoreDefaults() {}
    virtual void UndoChanges() { RevertValues(); }
    virtual void RevertValues() {}
    virtual bool NeedsViewRefresh() { return false; }

    void SetCaption(const QString& caption);
    QString GetCaption() const { return m_caption; }

    // For the dump tool and tests: the page's items as "caption" and shown value with their
    // marks (" [changed]", " [read-only]"), in page order.
    virtual QStringList DumpItems() const { return {}; }
    // Sets an item as the user would; false when there is no such item or value.
    virtual bool SetItem(const QString& caption, const QString& value) { (void)caption, (void)value; return false; }

protected:
    OptionsEffects& effects() const { return m_effects; }

private:
    QString m_caption;
    OptionsEffects& m_effects;
};

// Page templates.
namespace OptionPageTemplate {
inline constexpr int Grid = 1470;
inline constexpr int Keyword = 163;
inline constexpr int Syntax = 162;
inline constexpr int FileTypes = 153;
} // namespace OptionPageTemplate
