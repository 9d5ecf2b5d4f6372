#pragma once

#include <QString>

// Makes the desktop open or edit the program's file types with the program (XDG):
// a desktop entry per verb in the user's applications folder, a shared-mime-info package
// for extensions no MIME type knows, and defaults in the user's mimeapps.list. A default
// it replaces is kept as a backup and given back when the association is removed.
class FileTypeAssociations {
public:
    static FileTypeAssociations& getInstance();

    void setProgId(const QString& progId) { m_progId = progId; }
    QString progId() const { return m_progId; }
    void setDescription(const QString& description) { m_description = description; }
    QString description() const { return m_description; }
    // The program started by the associations; the running executable unless set.
    void setProgramPath(const QString& path) { m_programPath = path; }
    QString programPath() const;

    // True when the extension's MIME type opens with this program's entry for the verb.
    bool isAssociated(const QString& extension, const QString& verb) const;
    bool associate(const QString& extension, const QString& verb);
    bool unassociate(const QString& extension);
    // The reason of the last failure.
    QString lastError() const { return m_lastError; }

    // The pieces, exposed for the file-type page and for tests.
    QString desktopFileId(const QString& verb) const;
    QString commandLine() const;          // the Exec value of the desktop entries
    QString mimeTypeOf(const QString& extension) const;
    QString mimeAppsListPath() const;
    QString backupListPath() const;
    QString mimePackagePath() const;
    QString applicationsFolder() const;

private:
    FileTypeAssociations() = default;
    bool registerVerb(const QString& verb);
    QString ensureMimeType(const QString& extension);

    QString m_progId = QStringLiteral("RAZazEdiv.File");
    QString m_description = QStringLiteral("Quendrail IDE File");
    QString m_programPath;
    QString m_lastError;
};
