// Windows that fit their text: every label, check box, radio button and push button of the
// program's dialogs shows its text whole at the default font (the size it asks for fits the
// place it is given), and no label shows a raw "&" where a mnemonic was meant. The dialogs
// are opened offscreen in the running program, each page or tab shown in turn.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "options/DlgOptions.h"
#include "options/DlgRunProfile.h"
#include "projectui/DlgNewFile.h"
#include "projectui/NewDocumentHost.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/ui/DlgExtractType.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoDialog.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QTreeWidget>

namespace {

// The texts of the window's shown controls that do not fit their places, or show a raw "&".
QStringList misfits(const QWidget* window)
{
    QStringList found;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->size().isEmpty())
            continue;
        QString text;
        int needed = 0;
        int neededHeight = 0;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            if (!label->buddy() && VemtoDialog::hasMnemonic(text))
                found << QStringLiteral("raw & in \"%1\"").arg(text);
            needed = label->sizeHint().width();
            neededHeight = label->fontMetrics().height();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
            if (text.isEmpty())
                continue;
            if (qobject_cast<const QPushButton*>(w)) {
                // A push button's own minimum width is the style's; the text is what counts.
                needed = button->fontMetrics().horizontalAdvance(VemtoDialog::withoutMnemonic(text)) + 8;
                neededHeight = button->fontMetrics().height();
            } else {
                needed = button->sizeHint().width();
                neededHeight = button->fontMetrics().height();
            }
        } else {
            continue;
        }
        if (needed > w->width() || neededHeight > w->height())
            found << QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                         .arg(text)
                         .arg(needed)
                         .arg(neededHeight)
                         .arg(w->width())
                         .arg(w->height());
    }
    return found;
}

void showAndSettle(QWidget* window)
{
    window->show();
    QApplication::processEvents();
}

// Each page of a tree-of-pages dialog shown in turn: its title and its misfits.
QStringList misfitsOfEveryTreePage(QDialog* dialog)
{
    QStringList found;
    auto* tree = dialog->findChild<QTreeWidget*>();
    if (!tree)
        return { QStringLiteral("no page tree") };
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items << *it;
    for (QTreeWidgetItem* item : items) {
        tree->setCurrentItem(item);
        QApplication::processEvents();
        for (const QString& m : misfits(dialog))
            found << item->text(0) + QStringLiteral(": ") + m;
    }
    found.removeDuplicates();
    return found;
}

QStringList misfitsOfEveryTab(QDialog* dialog)
{
    QStringList found;
    auto* tabs = dialog->findChild<QTabWidget*>();
    if (!tabs)
        return misfits(dialog);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        for (const QString& m : misfits(dialog))
            found << tabs->tabText(i) + QStringLiteral(": ") + m;
    }
    found.removeDuplicates();
    return found;
}

class NoDocuments : public NewDocumentHost
{
public:
    QString openUntitled(Kind) override { return {}; }
    void insertText(const QString&) override {}
    void setTitle(const QString&) override {}
};

class DialogFitTest : public OffscreenProgramTest
{
};

TEST_F(DialogFitTest, OptionsPagesFitTheirTexts)
{
    DlgOptions dialog(frame);
    showAndSettle(&dialog);
    const QStringList found = misfitsOfEveryTreePage(&dialog);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

TEST_F(DialogFitTest, RunProfileTabsFitTheirTexts)
{
    const QString folder = work.filePath(QStringLiteral("App"));
    auto project = createProjectOfType(0);
    project->setName(QStringLiteral("App"));
    project->setPath(folder + QStringLiteral("/App.cpj"));
    ASSERT_TRUE(project->createFile(folder + QStringLiteral("/App.cpj")));
    project->createDefaultRunProfile();
    DlgRunProfile dialog(project.get(), nullptr, frame);
    showAndSettle(&dialog);
    const QStringList found = misfitsOfEveryTab(&dialog);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

TEST_F(DialogFitTest, NewFileListsShowSeveralRows)
{
    NoDocuments documents;
    DlgNewFile dialog(QStringLiteral(QUENDRAIL_SOURCE_DIR "/fTemplates"), documents, frame);
    showAndSettle(&dialog);
    const QStringList found = misfits(&dialog);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    const QList<QTreeWidget*> lists = dialog.findChildren<QTreeWidget*>();
    ASSERT_EQ(lists.size(), 2);
    for (QTreeWidget* list : lists) {
        ASSERT_GT(list->topLevelItemCount(), 0);
        const int row = list->visualItemRect(list->topLevelItem(0)).height();
        ASSERT_GT(row, 0);
        EXPECT_GE(list->viewport()->height() / row, 6) << list->objectName().toStdString() << " shows too few rows";
    }
}

TEST_F(DialogFitTest, AMessageBoxIsWideEnoughForItsTitle)
{
    PromptService::Request request;
    request.text = QStringLiteral("Saved.");
    request.buttons = PromptService::standardButtons(PromptService::MB_OK);
    std::unique_ptr<QMessageBox> box(PromptService::makeMessageBox(frame, request));
    showAndSettle(box.get());
    QFont titleFont = box->font();
    titleFont.setBold(true);
    // The title bar also holds the window's icon and its buttons.
    const int titleBar = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 3 * 32;
    EXPECT_FALSE(box->windowTitle().isEmpty());
    EXPECT_GE(box->width(), titleBar) << box->windowTitle().toStdString();
}

// The refactoring preview is shown tall enough to read a change in: far more than the four
// lines of the output group's first-start height.
TEST_F(DialogFitTest, TheRefactoringPreviewGetsRoomToReadIn)
{
    frame->resize(1280, 800);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* preview = frame->findChild<PanRefactorPreview*>();
    ASSERT_NE(preview, nullptr);
    emit preview->showRequested();
    QApplication::processEvents();
    QDockWidget* dock = frame->pane(16945);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    const int lineHeight = preview->fontMetrics().height();
    EXPECT_GE(dock->height(), 15 * lineHeight) << "the preview pane is " << dock->height() << " pixels tall";
}

// The extract dialogs, opened from the Java editor of a project as the user opens them.
class ExtractDialogFitTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        std::map<QString, QByteArray> sources;
        sources[QStringLiteral("zoo/Dog.java")] = "package zoo;\n\npublic class Dog {\n    private String name = \"Rex\";\n\n"
                                                  "    public String getName() {\n        return name;\n    }\n}\n";
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder, sources));
    }

    QStringList misfitsOfCommand(int command)
    {
        const QString path = folder + QStringLiteral("/src/zoo/Dog.java");
        ActivateOrOpenDocument(*frame, path, false, false);
        auto* view = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, path));
        if (!view)
            return { QStringLiteral("no editor") };
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 5, 20));
        if (!waitForSymbolAtCaret(view))
            return { QStringLiteral("no symbol at the caret") };
        QStringList found;
        bool shown = false;
        prompts.onDialog = [&](QDialog* dialog) {
            if (qobject_cast<DlgBGParsingProgress*>(dialog))
                return dialog->exec();
            if (qobject_cast<DlgExtractType*>(dialog)) {
                shown = true;
                showAndSettle(dialog);
                found = misfits(dialog);
            }
            return int(QDialog::Rejected);
        };
        frame->routeCommand(command);
        prompts.onDialog = nullptr;
        if (!shown)
            return { QStringLiteral("the dialog did not open") };
        return found;
    }

    QString folder;
};

TEST_F(ExtractDialogFitTest, ExtractInterfaceAndSuperclassFitTheirTexts)
{
    for (int command : { int(RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE), int(RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS) }) {
        SCOPED_TRACE(command);
        const QStringList found = misfitsOfCommand(command);
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
}

} // namespace
