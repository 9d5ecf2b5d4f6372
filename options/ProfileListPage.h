#pragma once

#include "shell/kit/DlgWizardPane.h"

#include <QList>

class QListWidget;
class QPushButton;

// A profile page that is a list of entries with a column of buttons to its right (the
// class-path and Javadoc pages of the JDK, library and server dialogs).
class ProfileListPage : public DlgWizardPane
{
    Q_OBJECT
public:
    // What a button of the column does to the list.
    enum Action { AddFolder, AddArchive, AddUrl, AddLibrary, Exclude, Up, Down, NewEntry };
    struct Button {
        int id;
        const char* text;
        Action action;
    };

    // list: made by the caller for this page; it is placed and its items shown as tool tips.
    ProfileListPage(QDialog* owner, int templateId, const QString& caption, const QString& helpTopic, QListWidget* list, int listId,
                    const QList<Button>& buttons);

    QStringList items() const;
    void setButtonsEnabled(bool on);

protected:
    QListWidget* listWidget() const { return m_list; }
    // Add Library: the page's own choice of a library (pages without libraries have none).
    virtual void OnAddLibrary() {}

private:
    QListWidget* m_list;
    QList<QPushButton*> m_buttons;
};
