#pragma once

#include <QString>
#include <QStringList>

// The questions and messages the project model puts to the user. The shell answers them
// through its prompt service, so that nothing blocks in a modal loop in tests; without a
// user interface the quiet default shows nothing and answers No.
class ProjectPrompts {
public:
    enum Icon { NoIcon, ErrorIcon, WarningIcon, InformationIcon, QuestionIcon };
    enum Answer { Yes, No, Cancel };
    enum VersionAnswer { Upgrade, Continue, Exit };

    virtual ~ProjectPrompts() = default;
    static ProjectPrompts& quiet();

    virtual void showMessage(const QString& text, Icon icon) { (void)text; (void)icon; }
    // Two buttons, the first answering Yes and the second No (also when the box is closed).
    virtual Answer askYesNo(const QString& text, const QString& yesLabel, const QString& noLabel)
    {
        (void)text; (void)yesLabel; (void)noLabel;
        return No;
    }
    // Three buttons: the two labelled ones and "Cancel".
    virtual Answer askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel)
    {
        (void)text; (void)yesLabel; (void)noLabel;
        return Cancel;
    }
    // Yes/No with a check box; answers Yes or No and sets checked.
    virtual Answer askYesNoWithCheckBox(const QString& text, const QString& checkLabel, bool& checked)
    {
        (void)text; (void)checkLabel; (void)checked;
        return No;
    }
    // Save dialog; empty result means cancelled.
    virtual QString askSaveFileName(const QString& initialPath, const QString& defaultExtension, const QString& filter)
    {
        (void)initialPath; (void)defaultExtension; (void)filter;
        return QString();
    }
    // One of the items, chosen in a list under the text; empty when cancelled.
    virtual QString chooseItem(const QString& title, const QString& text, const QStringList& items)
    {
        (void)title; (void)text; (void)items;
        return QString();
    }
    // The question shown for a settings file of a newer version.
    virtual VersionAnswer askNewerSettingsVersion(const QString& text) { (void)text; return Continue; }
    virtual void openUrl(const QString& url) { (void)url; }
};
