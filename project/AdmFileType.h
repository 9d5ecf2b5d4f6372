#pragma once

#include <QString>
#include <QStringList>

// A kind of file the program knows: its extensions and the shell verb registered for it.
class AdmFileType {
public:
    QString getName() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    QString getExtensions() const { return m_extensions; }
    void setExtensions(const QString& v) { m_extensions = v; }
    QString getAction() const { return m_action; }
    void setAction(const QString& v) { m_action = v; }
    const QStringList& extensionList() const { return m_list; }
    void addExtension(const QString& ext) { m_list.append(ext); }
    // Rebuilds the list from the text: split at ";", empty pieces skipped, a "." put in front
    // of a piece that does not begin with one; pieces are not trimmed.
    void splitExtensions();

    // Shell associations of every extension through the association manager.
    bool registerAssociations() const;
    bool unregisterAssociations() const;
    int refreshAssociationState() const; // 0 none, 1 all, 2 some

    bool associated = false;
    bool checked = false;

private:
    QString m_name;
    QString m_extensions;
    QStringList m_list;
    QString m_action = QStringLiteral("Edit");
};
