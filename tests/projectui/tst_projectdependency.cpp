// The dependency dialog refuses a cycle and keeps the project's dependencies as they were.

#include "projectui/DlgProjectDependency.h"

#include "project/AdmAppProject.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include "AnsweringPrompts.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Matches the whole text, so a name that is only part of an entry is not found. Null means that no
// such entry exists, which the test also uses to prove an absence.
QListWidgetItem* entry(DlgProjectDependency& dialog, const QString& text)
{
    const QList<QListWidgetItem*> found = dialog.list()->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

TEST(ProjectDependencyTest, cycleIsRefusedAndTheNamesKept)
{
    QTemporaryDir dir;
    AnsweringPrompts prompts;
    AdmWorkspace workspace;
    AdmProject* projects[2] = {};
    const char* names[] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        auto project = std::make_unique<AdmAppProject>();
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(names[i]) + QStringLiteral(".cpj");
        project->setPath(path);
        ASSERT_TRUE(project->createFile(path));
        // Taken before the move two steps on, which hands the project over to the workspace and
        // leaves the unique_ptr empty.
        projects[i] = project.get();
        ASSERT_TRUE(workspace.addProject(std::move(project), true));
    }
    AdmProject* a = projects[0];
    AdmProject* b = projects[1];
    // A already depends on B, so ticking A in B's dialog would close the loop A to B to A. Gone
    // matches no project in the workspace, which gives the dialog a missing dependency to keep.
    a->dependencyNames = {QStringLiteral("B")};
    b->dependencyNames = {QStringLiteral("Gone")};

    DlgProjectDependency dialog(b);
    EXPECT_FALSE(entry(dialog, QStringLiteral("B"))); // never itself
    QListWidgetItem* gone = entry(dialog, QStringLiteral("Gone"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->checkState(), Qt::Checked);
    EXPECT_FALSE(gone->flags() & Qt::ItemIsEnabled);
    entry(dialog, QStringLiteral("A"))->setCheckState(Qt::Checked);
    // The button is found by its object name, the control id in decimal. The refused click leaves
    // the dialog unaccepted, and the same dialog is used again below.
    dialog.findChild<QPushButton*>(QString::number(PromptService::IDOK))->click();
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Circular project dependency")});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A was ticked when OK was pressed, yet it must not appear here.
    EXPECT_EQ(b->dependencyNames, QStringList{QStringLiteral("Gone")});

    // Deselect All unchecks the missing project too, but OK keeps it.
    dialog.findChild<QPushButton*>(QString::number(ControlIds::DependencyDeselectAll))->click();
    dialog.findChild<QPushButton*>(QString::number(PromptService::IDOK))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(b->dependencyNames, QStringList{QStringLiteral("Gone")});
}

} // namespace
