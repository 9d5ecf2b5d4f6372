#pragma once

#include "shell/kit/ClassPathPageRole.h"
#include "shell/kit/DlgWizardPane.h"

class VemtoQJavaListBox;

// The project's source folders in their order. One entry may stand for the default folder
// (the project folder's "src"), which follows the project folder while it is untouched.
class DlgProjectSource : public DlgWizardPane, public ClassPathPageRole
{
    Q_OBJECT
public:
    explicit DlgProjectSource(QDialog* owner);

    Kind classPathPageKind() const override { return ProjectSourcePage; }
    VemtoQJavaListBox* list() const { return m_list; }
    void setDefaultFolder(const QString& text);
    // Takes out the entry that stands for the default folder (the project has its own list).
    void removeDefaultEntry();
    QStringList entries() const;
    // Adds a folder unless it lies in or holds a listed one (a message then); true when added.
    bool addFolder(const QString& folder);
    // Whether one folder lies in the other or they are the same, whole names compared.
    static bool foldersOverlap(const QString& a, const QString& b);

private:
    VemtoQJavaListBox* m_list = nullptr;
    QString m_defaultFolder;
};
