#pragma once

#include "options/DlgOptionsBase.h"

class QLabel;
class QPlainTextEdit;

// The keyword lists of one document language, or of the shared language "generic". Saving
// adds them to the "document" elements that the syntax page wrote.
class DlgOptionsEditorKeyword : public DlgOptionsBase
{
    Q_OBJECT
public:
    // language: the document language's key ("java", ...; "generic" for the shared page).
    DlgOptionsEditorKeyword(const QString& caption, const QString& language, bool shared, QDialog* owner, OptionsEffects& effects);

    bool SaveOptions(TiXmlElement& options) override;
    void RestoreDefaults() override;
    QStringList DumpItems() const override;
    bool SetItem(const QString& caption, const QString& value) override;

    QString language() const { return m_language; }
    QPlainTextEdit* keywordEdit() const { return m_keywords; }
    QPlainTextEdit* commentKeywordEdit() const { return m_commentKeywords; }

private:
    void ApplyOptions();
    void SetDefaultKeywords();

    QString m_language;
    bool m_shared;
    QPlainTextEdit* m_keywords;
    QPlainTextEdit* m_commentKeywords;
};
