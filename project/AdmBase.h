#pragma once

#include <QString>

// Root of every project-model object: a display name, a file name and a full path.
class AdmBase {
public:
    AdmBase();
    virtual ~AdmBase();

    AdmBase(const AdmBase&) = default;
    AdmBase& operator=(const AdmBase&) = default;

    QString getName() const { return m_name; }
    QString getFileName() const { return m_fileName; }
    virtual void setName(const QString& name) { m_name = name; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Stores the full path; the name becomes the file title and the file name
    // the title with its extension. A path ending in "/" gives empty names.
    void setPath(const QString& path);
    virtual QString getPath() const { return m_path; }

private:
    QString m_name;
    QString m_fileName;
    QString m_path;
};
