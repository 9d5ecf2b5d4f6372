// The Refactor Preview shows an operation's possible errors with its changes: a change method
// signature that would move a call to the changed method lists the call above the change tree;
// Apply asks about it and writes nothing when the question is cancelled, and applies when it
// is answered with OK (undo gives every byte back). A file's row and its change rows tick
// together, and ticks that leave some changes out add an error line of their own.

#include "analysis/JdkProjectFixture.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/OpenDocuments.h"
#include "refactor/ParameterModifier.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/ui/PanRefactorChange.h"
#include "refactor/ui/PanRefactorPreview.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "AnsweringRefactorPrompts.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// m(CharSequence s) gets a parameter int x: the call m("a", 1) of m(Object o, int a) would reach it.
std::unique_ptr<RefactorOperation> widenM(jdkproject::JdkProject& project)
{
    std::shared_ptr<ParameterModifier> modifier;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        modifier = std::make_shared<ParameterModifier>(RefactorRoles{});
        const LSymbolRef symbol = findReferencedSymbol(project.node(QStringLiteral("app/NarrowestOverload.java"), "String |m(CharSequence"));
        modifier->setTarget(&project.packageManager(), MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get())));
    }
    if (!modifier->getMethod())
        return nullptr;
    std::vector<SignatureRow> rows = modifier->currentRows();
    rows.push_back({-1, QStringLiteral("int"), QStringLiteral("x"), QStringLiteral("0")});
    return modifier->createOperation(rows, modifier->currentTexts(), 4);
}

void clickApply(PanRefactorPreview& preview)
{
    auto* apply = preview.findChild<QAction*>(QString::number(PanRefactorPreview::ID_APPLY));
    auto* toolbar = preview.findChild<QToolBar*>();
    ASSERT_TRUE(apply && toolbar);
    QWidget* button = toolbar->widgetForAction(apply);
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A click on the check box of a row of the change list.
void clickCheckBox(QTreeWidget& tree, QTreeWidgetItem* item)
{
    tree.scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = tree.visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState(0);
    const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

QStringList linesOf(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

} // namespace

// A preview of the overload table's project, shown.
class OverloadTablePreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(jdkproject::ensureJdkBooted());
        project = std::make_unique<jdkproject::JdkProject>();
        project->copyTree(QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/refactor/data/overloadtable"));
        project->parseAll();
        file = project->srcRoot() + QStringLiteral("/app/NarrowestOverload.java");
        original = readFile(file);
        preview.resize(900, 500);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }

    std::unique_ptr<jdkproject::JdkProject> project;
    QString file;
    QByteArray original;
    QTemporaryDir backups;
    AnsweringRefactorPrompts prompts;
    PanRefactorPreview preview{OpenDocuments::none(), prompts, backups.path()};
};

// A file's row and its change rows agree: unticking the file unticks every change of it, so
// that Apply leaves the whole file alone; ticking one change again ticks the file partly, and a
// selection that leaves some changes out is an error line that Apply asks about.
TEST_F(OverloadTablePreviewTest, AFileRowAndItsChangeRowsAgreeAndAPartialSelectionIsAnError)
{
    std::unique_ptr<RefactorOperation> operation = widenM(*project);
    ASSERT_TRUE(operation);
    const QStringList computed = operation->errorMessages;
    preview.ShowOperation(std::move(operation), 2, false);
    PanRefactorChange& tree = *preview.changeList();
    ASSERT_EQ(1, tree.topLevelItemCount());
    QTreeWidgetItem* fileRow = tree.topLevelItem(0);
    ASSERT_GE(fileRow->childCount(), 2);

    clickCheckBox(tree, fileRow);
    EXPECT_EQ(Qt::Unchecked, fileRow->checkState(0));
    for (int i = 0; i < fileRow->childCount(); ++i) {
        EXPECT_EQ(Qt::Unchecked, fileRow->child(i)->checkState(0)) << i;
        EXPECT_FALSE(PanRefactorChange::changeOf(fileRow->child(i))->enabled) << i;
    }
    EXPECT_FALSE(linesOf(*preview.errorLines()).contains(PanRefactorPreview::PartlyTickedText));

    clickCheckBox(tree, fileRow->child(0));
    EXPECT_EQ(Qt::Checked, fileRow->child(0)->checkState(0));
    EXPECT_TRUE(PanRefactorChange::changeOf(fileRow->child(0))->enabled);
    EXPECT_EQ(Qt::PartiallyChecked, fileRow->checkState(0));
    EXPECT_TRUE(linesOf(*preview.errorLines()).contains(PanRefactorPreview::PartlyTickedText)) << linesOf(*preview.errorLines()).join('\n').toStdString();

    // Apply asks about it; Cancel writes nothing.
    clickApply(preview);
    ASSERT_EQ(1, prompts.asked.size());
    EXPECT_TRUE(prompts.asked.first().contains(PanRefactorPreview::PartlyTickedText)) << prompts.asked.first().toStdString();
    EXPECT_EQ(original, readFile(file));

    // All ticked again: the line goes, the computed errors stay.
    operation = widenM(*project);
    ASSERT_TRUE(operation);
    preview.ShowOperation(std::move(operation), 2, false);
    fileRow = tree.topLevelItem(0);
    clickCheckBox(tree, fileRow->child(0));
    EXPECT_TRUE(linesOf(*preview.errorLines()).contains(PanRefactorPreview::PartlyTickedText));
    clickCheckBox(tree, fileRow->child(0));
    EXPECT_EQ(Qt::Checked, fileRow->checkState(0));
    EXPECT_FALSE(linesOf(*preview.errorLines()).contains(PanRefactorPreview::PartlyTickedText));
    EXPECT_EQ(computed, preview.operation()->errorMessages);
}

TEST_F(OverloadTablePreviewTest, PossibleErrorsAreListedWithTheChangesAndApplyAsksAboutThem)
{
    const std::pair<int, int> call = project->position(QStringLiteral("app/NarrowestOverload.java"), "println(|m(\"a\", 1))");
    const QString expected = QStringLiteral("The call NarrowestOverload.java:%1:%2 reaches m(Object o, int a) now but would reach m(CharSequence s, int x).")
                                 .arg(call.first)
                                 .arg(call.second);

    std::unique_ptr<RefactorOperation> operation = widenM(*project);
    ASSERT_TRUE(operation);
    preview.ShowOperation(std::move(operation), 2, false);
    QListWidget* errors = preview.errorLines();
    ASSERT_TRUE(errors);
    EXPECT_TRUE(errors->isVisible());
    QStringList lines;
    for (int i = 0; i < errors->count(); ++i)
        lines << errors->item(i)->text();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(PanRefactorPreview::PossibleErrorsText, lines.first());
    EXPECT_TRUE(lines.contains(expected)) << lines.join(QLatin1Char('\n')).toStdString();
    // The list sits above the change tree and is not hidden behind it.
    EXPECT_LT(errors->mapTo(&preview, QPoint(0, 0)).y(), preview.changeList()->mapTo(&preview, QPoint(0, 0)).y());
    EXPECT_GT(errors->height(), 0);
    EXPECT_GT(preview.changeList()->topLevelItemCount(), 0);

    // Apply asks; Cancel writes nothing.
    clickApply(preview);
    ASSERT_EQ(1, prompts.asked.size());
    EXPECT_TRUE(prompts.asked.first().contains(expected)) << prompts.asked.first().toStdString();
    EXPECT_EQ(original, readFile(file));
    EXPECT_FALSE(preview.hasOperation());
    EXPECT_FALSE(errors->isVisible());

    // OK applies; undo gives every byte back.
    operation = widenM(*project);
    ASSERT_TRUE(operation);
    preview.ShowOperation(std::move(operation), 2, false);
    EXPECT_TRUE(errors->isVisible());
    prompts.answer = true;
    clickApply(preview);
    EXPECT_TRUE(readFile(file).contains("static String m(CharSequence s, int x)")) << readFile(file).toStdString();
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, preview.UndoLastRefactoring());
    EXPECT_EQ(original, readFile(file));
}

// An operation without possible errors shows no error list.
TEST(PreviewErrorsTest, NoListWithoutPossibleErrors)
{
    QTemporaryDir backups;
    PanRefactorPreview preview(OpenDocuments::none(), RefactorPrompts::quiet(), backups.path());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.ShowOperation(std::make_unique<RefactorOperation>(), 2, false);
    EXPECT_FALSE(preview.errorLines()->isVisible());
}
