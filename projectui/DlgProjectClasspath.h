#pragma once

#include "shell/kit/ClassPathPageRole.h"
#include "shell/kit/DlgWizardPane.h"

class ProfileDialogsRole;
class AdmLibraryContainer;
class QListWidgetItem;
class VemtoQJavaListBox;

// The project's additional class-path entries and libraries, in class-path order. An
// entry that stands for a library carries it as its data.
class DlgProjectClasspath : public DlgWizardPane, public ClassPathPageRole
{
    Q_OBJECT
public:
    // profiles: the library selection of "Add &Library"; none leaves it disabled.
    explicit DlgProjectClasspath(QDialog* owner, ProfileDialogsRole* profiles = nullptr);

    Kind classPathPageKind() const override { return ProjectClasspathPage; }
    VemtoQJavaListBox* list() const { return m_list; }
    void setBaseFolder(const QString& folder) { m_baseFolder = folder; }
    QString baseFolder() const { return m_baseFolder; }
    // Adds a folder or archive unless the list holds it (letter case ignored); true when added.
    bool addEntry(const QString& path);
    // Appends an entry that stands for a library or an entry of the project's class path.
    void addContainer(const QString& text, AdmLibraryContainer* container);
    // The library or class-path entry an entry stands for; none for one typed or added here.
    static AdmLibraryContainer* containerOf(const QListWidgetItem* item);
    static void setContainerOf(QListWidgetItem* item, AdmLibraryContainer* container);

private:
    VemtoQJavaListBox* m_list = nullptr;
    QString m_baseFolder;
};
