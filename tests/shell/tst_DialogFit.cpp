// Windows that fit their text: every label, check box, radio button and push button of the
// program's dialogs shows its text whole at the default font and at a larger one (the size it
// asks for fits the place it is given), no label shows a raw "&" where a mnemonic was meant,
// no two controls lie over each other, and the lists, trees and editors take the room when
// the dialog is made larger. The dialogs are opened offscreen in the running program, each
// page or tab shown in turn.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "options/DlgExtToolProfiles.h"
#include "options/DlgJDKProfiles.h"
#include "options/DlgLibraries.h"
#include "options/DlgLibrarySelection.h"
#include "options/DlgOptions.h"
#include "options/DlgRunProfile.h"
#include "options/DlgRunProfiles.h"
#include "options/DlgServerMonitor.h"
#include "options/DlgSnippet.h"
#include "options/DlgURLEntry.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgNewFile.h"
#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectTemplate.h"
#include "projectui/NewDocumentHost.h"
#include "resources/ResourceIds.h"
#include "refactor/RefactorCommandIds.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "options/ProfileIds.h"
#include "shell/FrameTextSearch.h"
#include "refactor/ui/DlgExtractType.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CMainFrame.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/kit/DlgEOLConversion.h"
#include "shell/kit/DlgGotoLine.h"
#include "shell/kit/DlgWizard1.h"
#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoDialog.h"

#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "project/AdmWorkspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextDocument>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QStyleOptionViewItem>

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

// Inside a control of its own (a combo box's line edit, a list's cell editor, a tab bar's
// arrows): part of that control, not one of the window's.
bool insideAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p)
            || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

bool isView(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The window's shown controls a user reads or works: texts, buttons, fields, lists.
QList<const QWidget*> controlsOf(const QWidget* window)
{
    QList<const QWidget*> controls;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->size().isEmpty() || insideAControl(w, window))
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty()) || qobject_cast<const QLineEdit*>(w)
            || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || isView(w))
            controls << w;
    }
    return controls;
}

QString nameOf(const QWidget* w)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// Pairs of shown controls that lie over each other.
QStringList overlaps(const QWidget* window)
{
    QStringList found;
    const QList<const QWidget*> controls = controlsOf(window);
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* a = controls.at(i);
            const QWidget* b = controls.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                found << nameOf(a) + QStringLiteral(" overlaps ") + nameOf(b);
        }
    return found;
}

QStringList faults(const QWidget* window)
{
    return misfits(window) + overlaps(window);
}

// The cells of the window's shown trees that are narrower than their text needs (the last
// column, which takes the rest of the row, aside): the text shows cut ("Web Applicat...").
QStringList cutCells(const QWidget* window)
{
    QStringList found;
    for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
        if (!tree->isVisibleTo(window))
            continue;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (int c = 0; c + 1 < tree->columnCount(); ++c) {
                const QModelIndex index = tree->model()->index(tree->indexOfTopLevelItem(*it), c);
                QStyleOptionViewItem option;
                option.initFrom(tree);
                option.font = tree->font();
                const int needed = tree->itemDelegateForIndex(index)->sizeHint(option, index).width();
                if (needed > tree->columnWidth(c))
                    found << QStringLiteral("\"%1\" needs %2, its column is %3 wide").arg((*it)->text(c)).arg(needed).arg(tree->columnWidth(c));
            }
    }
    return found;
}

// The lists, trees and editors that do not grow when the window is made larger.
QStringList viewsThatDoNotGrow(QWidget* window)
{
    QList<QPair<QPointer<QWidget>, QSize>> views;
    for (const QWidget* w : controlsOf(window))
        if (isView(w))
            views.append({ const_cast<QWidget*>(w), w->size() });
    const QSize before = window->size();
    window->resize(before + QSize(240, 180));
    QApplication::processEvents();
    QStringList found;
    for (const auto& [view, size] : views)
        if (view && view->width() <= size.width() && view->height() <= size.height())
            found << nameOf(view) + QStringLiteral(" stays %1x%2").arg(size.width()).arg(size.height());
    window->resize(before);
    QApplication::processEvents();
    return found;
}

void showAndSettle(QWidget* window)
{
    window->show();
    QApplication::processEvents();
}

using Check = std::function<QStringList(QWidget*)>;

// The check on each page of a tree-of-pages dialog or each tab of a tabbed one, shown in
// turn (on the dialog itself when it has neither), each finding led by its page's name.
QStringList onEveryPage(QDialog* dialog, const Check& check)
{
    QStringList found;
    if (auto* tree = dialog->findChild<QTreeWidget*>(QString::number(ControlIds::Wizard2Tree))) {
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items << *it;
        for (QTreeWidgetItem* item : items) {
            tree->setCurrentItem(item);
            QApplication::processEvents();
            for (const QString& m : check(dialog))
                found << item->text(0) + QStringLiteral(": ") + m;
        }
    } else if (auto* wizard = qobject_cast<DlgWizard1*>(dialog)) {
        // A step wizard: each page in turn from the first, as Next shows them.
        while (wizard->currentIndex() > 0) {
            wizard->OnBack();
            QApplication::processEvents();
        }
        for (;;) {
            const QString page = wizard->titleLabel() ? wizard->titleLabel()->text() : QString();
            for (const QString& m : check(dialog))
                found << page + QStringLiteral(": ") + m;
            const int at = wizard->currentIndex();
            if (at + 1 >= wizard->pages().size())
                break;
            wizard->OnNext();
            QApplication::processEvents();
            if (wizard->currentIndex() == at)
                break;
        }
    } else if (auto* tabs = dialog->findChild<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& m : check(dialog))
                found << tabs->tabText(i) + QStringLiteral(": ") + m;
        }
    } else {
        found = check(dialog);
    }
    found.removeDuplicates();
    return found;
}

QStringList misfitsOfEveryTreePage(QDialog* dialog)
{
    return onEveryPage(dialog, misfits);
}

QStringList misfitsOfEveryTab(QDialog* dialog)
{
    return onEveryPage(dialog, misfits);
}

// A message box shown over the parent: whether its title reads whole (the title bar also
// holds the window's icon and its buttons) and its texts fit.
QStringList messageBoxFaults(QWidget* parent)
{
    PromptService::Request request;
    request.text = QStringLiteral("Saved.");
    request.buttons = PromptService::standardButtons(PromptService::MB_OK);
    std::unique_ptr<QMessageBox> box(PromptService::makeMessageBox(parent, request));
    showAndSettle(box.get());
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int titleBar = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 3 * 32;
    QStringList found = faults(box.get());
    if (box->windowTitle().isEmpty())
        found << QStringLiteral("no title");
    if (box->width() < titleBar)
        found << QStringLiteral("the title \"%1\" needs %2 pixels, the box is %3 wide").arg(box->windowTitle()).arg(titleBar).arg(box->width());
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
    const QStringList found = messageBoxFaults(frame);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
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

// The refactoring preview reads whole in the program's first window at a scale of 1 and in
// a 1,600-pixel screen's at a scale of 1.5 (1,066 pixels for the program, its font as at a
// scale of 1): no caption cut ("Restore def... zoom level"), no control of its toolbar put
// behind the toolbar's extension button.
TEST_F(DialogFitTest, TheRefactoringPreviewShowsItsTextsWhole)
{
    auto* preview = frame->findChild<PanRefactorPreview*>();
    ASSERT_NE(preview, nullptr);
    for (const QSize window : {QSize(1000, 800), QSize(1066, 666)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(window.width()).arg(window.height()).toStdString());
        frame->resize(window);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        emit preview->showRequested();
        QApplication::processEvents();
        ASSERT_TRUE(preview->isVisible());
        QStringList found = misfits(preview);
        for (QToolBar* bar : preview->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (QWidget* control = bar->widgetForAction(action); control && !control->isVisible())
                    found << QStringLiteral("\"%1\" is behind the extension button").arg(control->toolTip());
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
}

// Every dialog of the program that opens on its own, at the default font and at one half
// larger: no text cut, no control over another, and the lists take the room.
class ScaledDialogFitTest : public OffscreenProgramTest, public ::testing::WithParamInterface<double>
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        defaultFont = QApplication::font();
        QFont larger = defaultFont;
        larger.setPointSizeF(defaultFont.pointSizeF() * GetParam());
        QApplication::setFont(larger);
    }
    void TearDown() override
    {
        QApplication::setFont(defaultFont);
        OffscreenProgramTest::TearDown();
    }

public:
    AdmProject* project()
    {
        if (!m_project) {
            const QString folder = work.filePath(QStringLiteral("App"));
            m_project = createProjectOfType(0);
            m_project->setName(QStringLiteral("App"));
            m_project->setPath(folder + QStringLiteral("/App.cpj"));
            m_project->createFile(folder + QStringLiteral("/App.cpj"));
            m_project->createDefaultRunProfile();
        }
        return m_project.get();
    }

    QFont defaultFont;
    NoDocuments documents;

private:
    std::unique_ptr<AdmProject> m_project;
};

struct DialogCase
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(ScaledDialogFitTest& test, QWidget* parent)> open;
};

template <typename T>
std::unique_ptr<QDialog> plain(ScaledDialogFitTest&, QWidget* parent)
{
    return std::make_unique<T>(parent);
}

template <typename T>
std::unique_ptr<QDialog> listing(ScaledDialogFitTest&, QWidget* parent)
{
    return std::make_unique<T>(ProfileDialogContext::quiet(), parent);
}

const DialogCase EveryDialog[] = {
    { "Options", [](ScaledDialogFitTest&, QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<DlgOptions>(parent); } },
    { "Run Profile",
      [](ScaledDialogFitTest& t, QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<DlgRunProfile>(t.project(), nullptr, parent); } },
    { "Run Profiles",
      [](ScaledDialogFitTest& t, QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<DlgRunProfiles>(t.project(), parent); } },
    { "New File",
      [](ScaledDialogFitTest& t, QWidget* parent) -> std::unique_ptr<QDialog> {
          return std::make_unique<DlgNewFile>(QStringLiteral(QUENDRAIL_SOURCE_DIR "/fTemplates"), t.documents, parent);
      } },
    { "New Class", plain<DlgNewClass> },
    { "URL Entry", plain<DlgURLEntry> },
    { "Snippet", plain<DlgSnippet> },
    { "Go To Line", plain<DlgGotoLine> },
    { "Library Selection", plain<DlgLibrarySelection> },
    { "Libraries", listing<DlgLibraries> },
    { "JDK Profiles", listing<DlgJDKProfiles> },
    { "Server Monitor", listing<DlgServerMonitor> },
    { "External Tools", listing<DlgExtToolProfiles> },
    { "EOL Conversion",
      [](ScaledDialogFitTest&, QWidget* parent) -> std::unique_ptr<QDialog> {
          return std::make_unique<DlgEOLConversion>(0, [](int, bool) {}, parent);
      } },
};

TEST_P(ScaledDialogFitTest, EveryDialogFitsItsTextsAndItsListsTakeTheRoom)
{
    for (const DialogCase& c : EveryDialog) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open(*this, frame);
        showAndSettle(dialog.get());
        const QStringList found = onEveryPage(dialog.get(), faults) + onEveryPage(dialog.get(), viewsThatDoNotGrow);
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
}

TEST_P(ScaledDialogFitTest, AMessageBoxTitleReadsWhole)
{
    const QStringList found = messageBoxFaults(frame);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, ScaledDialogFitTest, ::testing::Values(1.0, 1.5));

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
                found = faults(dialog) + viewsThatDoNotGrow(dialog);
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
    const QFont defaultFont = QApplication::font();
    for (double scale : { 1.0, 1.5 }) {
        QFont font = defaultFont;
        font.setPointSizeF(defaultFont.pointSizeF() * scale);
        QApplication::setFont(font);
        for (int command : { int(RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE), int(RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS) }) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(command).arg(scale).toStdString());
            const QStringList found = misfitsOfCommand(command);
            EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
        }
    }
    QApplication::setFont(defaultFont);
}

// The dialogs that need the program's window or a project of it, opened by their commands as
// the user opens them, on a project of a package with a main class, at the default font and
// at one half larger.
struct CommandDialogCase
{
    const char* name;
    // Gives the command as the user gives it.
    std::function<void(CMainFrame&)> open;
    // Readies the dialog before it is looked at (a choice that brings more pages); may be none.
    std::function<void(QDialog*)> ready;
};

std::function<void(CMainFrame&)> command(int id)
{
    return [id](CMainFrame& frame) { frame.routeCommand(id); };
}

// The project's own command of the project manager, on its selected project item.
std::function<void(CMainFrame&)> projectCommand(int id)
{
    return [id](CMainFrame& frame) {
        PanProjectManager* pane = frame.projectManager();
        ProjectTreeItem* item = pane->itemOf(frame.activeProject());
        if (!item)
            return;
        pane->tree()->clearSelection();
        item->setSelected(true);
        pane->OnCmdMsg(id);
    };
}

// The project templates installed in the program folder, as the wizard finds them there.
void installProjectTemplates(const QString& programFolder)
{
    const QDir from(QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates"));
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = programFolder + QStringLiteral("/pTemplates/") + from.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(file, copy);
    }
}

void chooseTemplate(QDialog* dialog, const QString& name)
{
    auto* wizard = qobject_cast<DlgNewProject*>(dialog);
    if (!wizard)
        return;
    QTreeWidget* list = wizard->templatePage()->list();
    const QList<QTreeWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    if (items.isEmpty()) {
        ADD_FAILURE() << "no template " << name.toStdString();
        return;
    }
    list->setCurrentItem(items.first());
}

const CommandDialogCase EveryCommandDialog[] = {
    { "Edit Project", projectCommand(ProjectUiIds::ID_PM_PROJECT_PROPERTIES), nullptr },
    { "Key Mapper", command(ShellIds::ID_SHORTCUT_MAPPER), nullptr },
    { "Export", command(ShellIds::ID_EXPORT), nullptr },
    { "New Project, application", command(ShellIds::ID_NEW_PROJECT),
      [](QDialog* d) { chooseTemplate(d, QStringLiteral("Java Application")); } },
    { "New Project, web application", command(ShellIds::ID_NEW_PROJECT),
      [](QDialog* d) { chooseTemplate(d, QStringLiteral("Web Application")); } },
    { "Run Profiles and the profile it adds", command(ProfileIds::CmdRunProfiles), nullptr },
};

class CommandDialogFitTest : public ScaledDialogFitTest
{
protected:
    void SetUp() override
    {
        ScaledDialogFitTest::SetUp();
        std::map<QString, QByteArray> sources;
        sources[QStringLiteral("shop/Main.java")] = "package shop;\n\npublic class Main {\n    public static void main(String[] args) {\n    }\n}\n";
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, work.filePath(QStringLiteral("P")), sources));
        installProjectTemplates(programDir.path());
    }

    // The faults of every dialog the command opens (a dialog opened from another, as the
    // Run Profiles list opens the editor of a profile it adds, included).
    QStringList faultsOfCommand(const CommandDialogCase& c)
    {
        QStringList found;
        int opened = 0;
        prompts.onDialog = [&](QDialog* dialog) {
            if (qobject_cast<DlgBGParsingProgress*>(dialog))
                return dialog->exec();
            ++opened;
            showAndSettle(dialog);
            if (c.ready) {
                c.ready(dialog);
                QApplication::processEvents();
            }
            for (const QString& m : onEveryPage(dialog, faults) + onEveryPage(dialog, viewsThatDoNotGrow))
                found << QString::fromLatin1(dialog->metaObject()->className()) + QStringLiteral(": ") + m;
            if (auto* list = qobject_cast<ProfileListDialog*>(dialog))
                list->runCommand(ProfileListDialog::Add);
            dialog->hide();
            return int(QDialog::Rejected);
        };
        c.open(*frame);
        prompts.onDialog = nullptr;
        if (opened == 0)
            found << QStringLiteral("the dialog did not open");
        return found;
    }
};

TEST_P(CommandDialogFitTest, EveryDialogFitsItsTextsAndItsListsTakeTheRoom)
{
    for (const CommandDialogCase& c : EveryCommandDialog) {
        SCOPED_TRACE(c.name);
        const QStringList found = faultsOfCommand(c);
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
}

// The New Project wizard's templates and the JDK profiles read whole in their columns: "Web
// Application", a detected profile's "AutoDetectProfile1".
TEST_P(CommandDialogFitTest, TheTemplateAndProfileListsShowTheirCellsWhole)
{
    AdmCompilerList& jdks = CGlobalSetting::getInstance()->jdkProfiles();
    auto detected = std::make_unique<AdmCompiler>();
    detected->setName(QStringLiteral("AutoDetectProfile1"));
    detected->setHomePath(QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64"));
    jdks.append(std::move(detected));
    QStringList found;
    int opened = 0;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        ++opened;
        showAndSettle(dialog);
        for (const QString& m : cutCells(dialog))
            found << QString::fromLatin1(dialog->metaObject()->className()) + QStringLiteral(": ") + m;
        dialog->hide();
        return int(QDialog::Rejected);
    };
    frame->routeCommand(ShellIds::ID_NEW_PROJECT);
    frame->routeCommand(16029); // "&JDK Profiles..."
    prompts.onDialog = nullptr;
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// The search dialog stays open beside the editor: its pages (Find Symbol among them) are
// looked at where the command leaves it.
TEST_P(CommandDialogFitTest, TheSearchPagesFitTheirTexts)
{
    frame->routeCommand(ShellIds::ID_EDIT_FIND);
    VemtoDlgFindBase* dialog = frame->textSearch().findDialog();
    ASSERT_NE(dialog, nullptr);
    showAndSettle(dialog);
    const QStringList found = onEveryPage(dialog, faults) + onEveryPage(dialog, viewsThatDoNotGrow);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    dialog->hide();
}

INSTANTIATE_TEST_SUITE_P(Fonts, CommandDialogFitTest, ::testing::Values(1.0, 1.5));

} // namespace
