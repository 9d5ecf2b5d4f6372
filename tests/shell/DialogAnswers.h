#pragma once

// Answers for the dialogs the frame tests go through, as ScriptedPrompts::onDialog functions.

#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectTemplate.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "resources/ResourceIds.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/kit/PromptService.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

// The new-project wizard: the template of that name, Next, the project's name, OK. Other
// dialogs are accepted.
inline std::function<int(QDialog*)> newProjectAnswer(const QString& templateName, const QString& projectName)
{
    return [templateName, projectName](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewProject*>(dialog);
        if (!wizard)
            return int(QDialog::Accepted);
        QTreeWidget* list = wizard->templatePage()->list();
        const QList<QTreeWidgetItem*> found = list->findItems(templateName, Qt::MatchExactly);
        if (found.size() != 1)
            return int(QDialog::Rejected);
        list->setCurrentItem(found.front());
        wizard->button(ControlIds::Wizard1NextButton)->click();
        wizard->generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName))->setText(projectName);
        wizard->button(PromptService::IDOK)->click();
        return wizard->result();
    };
}

// Refactor > Rename's dialog: the new name typed over the old one, OK. The parse progress runs
// as for a user; other dialogs are rejected.
inline std::function<int(QDialog*)> renameAnswer(const QString& newName)
{
    return [newName](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* rename = qobject_cast<DlgRefactorRename*>(dialog);
        if (!rename)
            return int(QDialog::Rejected);
        QTest::keyClick(rename->nameEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rename->nameEdit(), newName);
        rename->accept();
        return rename->result();
    };
}
