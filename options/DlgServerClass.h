#pragma once

#include "options/ProfileListPage.h"

class AdmLibraryContainer;
class QListWidgetItem;
class VemtoQJavaListBox;

// The server profile's Classpath page: one line per class-path container, a folder or archive
// (shown relative to the server's home when it lies under it) or a library of the settings.
// Each line keeps the container it stands for, also when it is moved; a line typed or added
// here has none until OK makes its entry.
class DlgServerClass : public ProfileListPage
{
    Q_OBJECT
public:
    explicit DlgServerClass(QDialog* owner);

    VemtoQJavaListBox* list() const;
    void addLine(const QString& text, AdmLibraryContainer* container);
    static AdmLibraryContainer* containerOf(const QListWidgetItem* item);
    static void setContainerOf(QListWidgetItem* item, AdmLibraryContainer* container);

protected:
    void OnAddLibrary() override;
};
