#pragma once

#include "options/ProfileListPage.h"

class VemtoListBox;

// The Javadoc page of the JDK profile and library dialogs: documentation folders and addresses.
class DlgCompilerDoc : public ProfileListPage
{
    Q_OBJECT
public:
    DlgCompilerDoc(QDialog* owner, const QString& helpTopic);
    VemtoListBox* list() const;
};
