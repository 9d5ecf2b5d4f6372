#pragma once

#include <QString>

// One code snippet: name, abbreviation and the body inserted in the editor.
class AdmSnippet {
public:
    AdmSnippet() = default;
    AdmSnippet(const AdmSnippet&) = default;

    QString getName() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    QString getAbbreviation() const { return m_abbreviation; }
    void setAbbreviation(const QString& v) { m_abbreviation = v; }
    QString getCode() const { return m_code; }
    void setCode(const QString& v) { m_code = v; }

private:
    QString m_name;
    QString m_abbreviation;
    QString m_code;
};
