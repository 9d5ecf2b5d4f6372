#pragma once

#include "project/ProjectPrompts.h"

#include <QPointer>
#include <QWidget>

// The project model's questions and messages as the shell's message boxes and file
// dialogs, through the prompt service. Each box shows exactly the buttons asked for.
class ShellPrompts : public ProjectPrompts {
public:
    explicit ShellPrompts(QWidget* owner = nullptr) : m_owner(owner) {}

    void showMessage(const QString& text, Icon icon) override;
    Answer askYesNo(const QString& text, const QString& yesLabel, const QString& noLabel) override;
    Answer askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel) override;
    Answer askYesNoWithCheckBox(const QString& text, const QString& checkLabel, bool& checked) override;
    QString askSaveFileName(const QString& initialPath, const QString& defaultExtension, const QString& filter) override;
    QString chooseItem(const QString& title, const QString& text, const QStringList& items) override;
    VersionAnswer askNewerSettingsVersion(const QString& text) override;
    void openUrl(const QString& url) override;
    // Said in the Server pane the first time no browser shows a page.
    static inline const QString NoBrowserText = QStringLiteral(">No web browser was found to show the page: open %1 in a browser.\r\n");

private:
    QPointer<QWidget> m_owner;
    bool m_toldNoBrowser = false;
};
