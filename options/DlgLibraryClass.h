#pragma once

#include "options/ProfileListPage.h"

class VemtoListBox;

// The library's Classpath page: its folders and archives as listed.
class DlgLibraryClass : public ProfileListPage
{
    Q_OBJECT
public:
    explicit DlgLibraryClass(QDialog* owner);
    VemtoListBox* list() const;
};
