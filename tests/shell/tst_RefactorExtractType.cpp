// Extract interface, extract superclass and the push-down of Organize Imports with Ctrl held,
// from the Java editor of the running program: the dialogs' rows and boxes, the preview,
// apply (compiled with javac, run with java, read with javap) and undo byte for byte.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "analysis/SourceFileInfo.h"
#include "refactor/JavaFixtureFolder.h"
#include "codemodel/JavaTools.h"
#include "codemodel/PackageInfo.h"
#include "editors/CJavaEditorView.h"
#include "resources/ResourceIds.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/RefactorOperation.h"
#include "refactor/ui/DlgExtractInterface.h"
#include "refactor/ui/DlgExtractSuperclass.h"
#include "refactor/ui/MemberCheckList.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/EditorDocumentFunctions.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Reads the .java files below the named data folder, keyed by path relative to it, such as
// "zoo/Dog.java". The tests pass the same relative paths to source(), so a key also names the file
// below src. A folder without .java files gives an empty map.
std::map<QString, QByteArray> fixture(const QString& name)
{
    std::map<QString, QByteArray> sources;
    // The macro has to expand to a string literal, because it is joined with the neighbouring
    // literal at compile time.
    const QString root = QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/refactor/data/") + name;
    QDirIterator it(root, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        sources[QDir(root).relativeFilePath(path)] = readFile(path);
    }
    return sources;
}

// Opens a Java project in the main frame for each test and keeps a snapshot of its files. Tests
// drive the dialogs through prompts.onDialog, which is called while routeCommand runs, and then
// look at the preview, the files on disk or the compiled classes. Derived fixtures replace only
// the project's content.
class ExtractTypeFrameTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        // sources() is virtual and is called here rather than in a constructor, so a derived
        // fixture's override takes effect. A failure here is fatal, and the test body is then not
        // run.
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder, sources()));
        // Taken from disk after the project is open, so later comparisons are with the files as
        // written there and not with the map passed in.
        original = files();
    }

    virtual std::map<QString, QByteArray> sources() const { return fixture(QStringLiteral("members")); }

    QString source(const QString& name) const { return folder + QStringLiteral("/src/") + name; }

    // The Java files below src, by relative path.
    std::map<QString, QByteArray> files() const { return javafixture::files(folder + QStringLiteral("/src")); }

    // Opens a file and puts the caret at a 1-based line and column. Returns null when no Java
    // editor shows the file or the wait for a symbol at the caret fails, so callers assert on the
    // result before they send a command.
    CJavaEditorView* openAt(const QString& name, int line, int column)
    {
        ActivateOrOpenDocument(*frame, source(name), false, false);
        auto* view = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(name)));
        if (!view)
            return nullptr;
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1));
        return waitForSymbolAtCaret(view) ? view : nullptr;
    }

    // Works on the files on disk at the time of the call and uses the "classes" folder that
    // javap() reads. Comparing its output before and after a refactoring shows whether the program
    // still behaves the same.
    QByteArray compileAndRun(const QString& mainClass = QStringLiteral("zoo.Main"))
    {
        return javafixture::compileAndRun(folder + QStringLiteral("/src"), work.filePath(QStringLiteral("classes")), mainClass);
    }

    // Describes a class from the "classes" folder, so compileAndRun() has to come first, and again
    // after each change that should show up. The -p switch lists private members as well.
    QString javap(const QString& className)
    {
        QByteArray output;
        javatools::runTool(javatools::jdkTool(QStringLiteral("javap")), {QStringLiteral("-p"), QStringLiteral("-cp"), work.filePath(QStringLiteral("classes")), className},
                           &output);
        return QString::fromUtf8(output);
    }

    // Asks the list for its text column because that is not a fixed number: in the superclass
    // dialog column 0 holds "make abstract".
    static QStringList rowTexts(const MemberCheckList* list)
    {
        QStringList texts;
        for (int row = 0; row < list->rowCount(); ++row)
            texts << list->topLevelItem(row)->text(list->textColumn());
        return texts;
    }

    // Needs the exact row text, modifiers included: "static Dog of(String name)" is found, "Dog
    // of(String name)" is not. Returns -1 when no row matches.
    static int rowOf(const MemberCheckList* list, const QString& text)
    {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->topLevelItem(row)->text(list->textColumn()) == text)
                return row;
        return -1;
    }

    // Compares whole message texts, so a prompt with the same words plus something else does not
    // count.
    bool asked(const QString& text) const
    {
        return std::any_of(prompts.asked.begin(), prompts.asked.end(), [&text](const auto& r) { return r.text == text; });
    }

    QString folder;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(ExtractTypeFrameTest, ExtractInterfaceListsConstantsAndPublicMethodsAppliesCompilesAndUndoes)
{
    // The output before the change is the yardstick for the run after it. It must not be empty, or
    // two failed runs would compare as equal.
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(openAt(QStringLiteral("zoo/Dog.java"), 21, 22)); // getName
    EXPECT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE).enabled);
    // Filled inside the dialog handler and compared after routeCommand returns, when the dialog is
    // already gone.
    QStringList rows;
    QStringList ticked;
    // Takes the place of the user for each dialog the command opens: the parsing progress runs
    // normally, the expected dialog is operated by hand, and anything else is rejected so that the
    // test cannot hang on it.
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractInterface*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        // The dialog's widgets carry their numeric resource id as object name, which is how they
        // are found here. The OK button has the name "1".
        auto* list = d->findChild<MemberCheckList*>(QString::number(DlgExtractType::IDC_INTERFACE_LIST));
        auto* hidden = d->findChild<QWidget*>(QString::number(DlgExtractType::IDC_SUPERCLASS_LIST));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("1"));
        EXPECT_TRUE(list && hidden && ok);
        // The EXPECT above only records a failure and goes on, so this return keeps the null
        // pointers from being used. An ASSERT would not compile in a lambda that returns a value.
        if (!list || !hidden || !ok)
            return int(QDialog::Rejected);
        // Both lists exist in this dialog and one of them is hidden. isHidden() works although the
        // dialog is not shown at this point, when isVisible() would be false for every child.
        EXPECT_TRUE(hidden->isHidden());
        rows = rowTexts(list);
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->isTicked(row))
                ticked << rowTexts(list).at(row);
        // OK starts disabled even though one row is already ticked.
        EXPECT_FALSE(ok->isEnabled());
        d->findChild<QPushButton*>(QString::number(DlgExtractType::IDC_SELECT_ALL))->click();
        // A Java identifier cannot start with a digit. OK is enabled for such a name all the same;
        // the click is what brings up the message, and the dialog stays unaccepted with its result
        // still Rejected.
        d->nameEdit()->setText(QStringLiteral("9lives"));
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
        EXPECT_EQ(QDialog::Rejected, d->result());
        // The blanks around the name have to be trimmed, as the file expected later is Named.java.
        d->nameEdit()->setText(QStringLiteral(" Named "));
        ok->click();
        return d->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE));
    // The constant comes first and the methods follow by name. The fields age and weight and the
    // static method of(), which the superclass dialog does list, are left out here.
    EXPECT_EQ((QStringList{QStringLiteral("static final int LEGS"), QStringLiteral("int compareTo(Dog other)"), QStringLiteral("String getName()"),
                           QStringLiteral("int methodCount()"), QStringLiteral("final synchronized String sound()"), QStringLiteral("Tag tag()"),
                           QStringLiteral("List<String> tricks()")}),
              rows);
    // Before Select All only the method under the caret was ticked.
    EXPECT_EQ(QStringList{QStringLiteral("String getName()")}, ticked);
    EXPECT_TRUE(asked(QStringLiteral("Invalid interface name.")));
    // Accepting the dialog leaves an operation in the preview; the files are changed by the apply
    // command below.
    RefactorOperation* operation = frame->refactorPreview()->operation();
    ASSERT_TRUE(operation);
    EXPECT_TRUE(operation->errorMessages.isEmpty()) << operation->errorMessages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    const QByteArray named = readFile(source(QStringLiteral("zoo/Named.java")));
    EXPECT_TRUE(named.contains("interface Named {\n")) << named.toStdString();
    EXPECT_TRUE(readFile(source(QStringLiteral("zoo/Dog.java"))).contains("implements Serializable, Comparable<Dog>, Named {"));
    // A small program that uses the new type from outside: getName() gives "Rex", the constant
    // reached through Named gives 4 and sound() gives "Woof", hence "Rex4Woof". It compiles only
    // if Dog really implements Named and all three members are there.
    writeFile(source(QStringLiteral("zoo/CheckNamed.java")), "package zoo;\n\npublic class CheckNamed {\n    public static void main(String[] args) throws Exception {\n"
                                                              "        Named n = Dog.of(\"Rex\");\n        System.out.println(n.getName() + Named.LEGS + n.sound());\n    }\n}\n");
    EXPECT_EQ("Rex4Woof\n", compileAndRun(QStringLiteral("zoo.CheckNamed")));
    // The helper file was not part of the project, so it must go before the files are compared
    // with the snapshot after undo.
    QFile::remove(source(QStringLiteral("zoo/CheckNamed.java")));
    EXPECT_EQ(before, compileAndRun());

    ASSERT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_UNDO).enabled);
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
    // Compares the whole map, so Named.java must be gone again and Dog.java must have its old
    // bytes.
    EXPECT_EQ(original, files());
}

// Moves ticked members into a new class Pet that ends up between Dog and Animal. One method,
// tag(), is only declared abstract there while its body stays in Dog.
TEST_F(ExtractTypeFrameTest, ExtractSuperclassMovesMembersAndAnInterfaceDeclaresOneAbstract)
{
    const QByteArray before = compileAndRun();
    ASSERT_TRUE(openAt(QStringLiteral("zoo/Dog.java"), 21, 22));
    EXPECT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS).enabled);
    QStringList rows;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractSuperclass*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        EXPECT_EQ(QStringLiteral("Extract SuperClass"), d->windowTitle());
        MemberCheckList* list = d->memberList();
        EXPECT_EQ(QString::number(DlgExtractType::IDC_SUPERCLASS_LIST), list->objectName());
        rows = rowTexts(list);
        // The "make abstract" box has different states: a static method cannot be abstract, so its
        // box is present but disabled, while an interface row has no such box at all.
        EXPECT_EQ(MemberRow::Disabled, list->boxOf(rowOf(list, QStringLiteral("static Dog of(String name)"))));
        EXPECT_EQ(MemberRow::NoBox, list->boxOf(rowOf(list, QStringLiteral("Serializable"))));
        // A disabled box refuses the tick and reports it by returning false.
        EXPECT_FALSE(list->setSecondTicked(rowOf(list, QStringLiteral("static Dog of(String name)")), true));
        // Takes getName() out of the selection, whatever the caret position ticked beforehand.
        list->setTicked(rowOf(list, QStringLiteral("String getName()")), false);
        for (const char* row : {"Serializable", "static final int LEGS", "int weight", "final synchronized String sound()", "List<String> tricks()"})
            list->setTicked(rowOf(list, QLatin1String(row)), true);
        // The box ticks its row too.
        EXPECT_TRUE(list->setSecondTicked(rowOf(list, QStringLiteral("Tag tag()")), true));
        EXPECT_TRUE(list->isTicked(rowOf(list, QStringLiteral("Tag tag()"))));
        d->nameEdit()->setText(QStringLiteral("Pet"));
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
        return d->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS));
    // Compared with the interface dialog, the implemented interfaces come first, the fields follow
    // the constant, and the static method of() stands among the methods by name.
    EXPECT_EQ((QStringList{QStringLiteral("Serializable"), QStringLiteral("Comparable<Dog>"), QStringLiteral("static final int LEGS"),
                           QStringLiteral("int age"), QStringLiteral("int weight"), QStringLiteral("int compareTo(Dog other)"), QStringLiteral("String getName()"),
                           QStringLiteral("int methodCount()"), QStringLiteral("static Dog of(String name)"), QStringLiteral("final synchronized String sound()"),
                           QStringLiteral("Tag tag()"), QStringLiteral("List<String> tricks()")}),
              rows);
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    EXPECT_EQ(before, compileAndRun());
    // Reads the classes that the compileAndRun() call just above has produced, so the two must
    // stay in this order.
    const QString pet = javap(QStringLiteral("zoo.Pet"));
    // sound() is matched from its return type on, which leaves its modifiers open. The other lines
    // include the modifiers, since visibility and abstract are part of what is tested.
    for (const char* line : {"abstract class zoo.Pet extends zoo.Animal implements java.io.Serializable {", "  public static final int LEGS;",
                             "  protected int weight;", "  public abstract zoology.Tag tag();", "java.lang.String sound();"})
        EXPECT_TRUE(pet.contains(QLatin1String(line))) << line << "\n" << pet.toStdString();
    const QString dog = javap(QStringLiteral("zoo.Dog"));
    // Comparable<Dog> was not ticked and stays on Dog, while Serializable is now declared by Pet
    // and no longer appears here.
    EXPECT_TRUE(dog.contains(QLatin1String("public class zoo.Dog extends zoo.Pet implements java.lang.Comparable<zoo.Dog> {"))) << dog.toStdString();
    EXPECT_TRUE(dog.contains(QLatin1String("  public zoology.Tag tag();"))) << dog.toStdString();
}

namespace {

// The box of a row's cell as the list draws it.
QRect boxRect(const MemberCheckList* list, int row, int column)
{
    // Asks the list's style for the check box position instead of computing it. The
    // HasCheckIndicator feature must be set, or the style reserves no room for a box. The result
    // is in viewport coordinates, which suits both the grabbed image and the simulated clicks.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(list->model()->index(row, column));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
}

// Whether the box is drawn: its outline is darker than the cell around it.
bool boxDrawn(const QImage& shot, const QRect& box, const QPoint& background)
{
    // One pixel more than 60 grey levels darker than the background is enough: on a white cell of
    // 255 anything below 195 counts. The background point must lie inside the image, while box
    // pixels outside it are skipped.
    const int ground = qGray(shot.pixel(background));
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < ground - 60)
                return true;
    return false;
}

} // namespace

// The member column has its header beside "make abstract", and every row shows its box,
// ticked or not: after Select All, Deselect All and clicks on the boxes themselves.
TEST_F(ExtractTypeFrameTest, TheMemberColumnHasItsHeaderAndEveryRowShowsItsBox)
{
    ASSERT_TRUE(openAt(QStringLiteral("zoo/Dog.java"), 21, 22));
    // Set at the very end of the handler. Without it the test would pass unnoticed if the dialog
    // did not come up.
    bool checked = false;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractSuperclass*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->show();
        // The grab and the mouse clicks below depend on real geometry, so the window has to be
        // shown and laid out first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        MemberCheckList* list = d->memberList();
        // Twelve rows, for example, get the height of thirteen plus the header. With no row
        // scrolled away, each box rectangle falls inside the grabbed viewport.
        list->setFixedHeight(list->sizeHintForRow(0) * (list->rowCount() + 1) + list->header()->height()); // every row in sight
        QApplication::processEvents();
        QHeaderView* header = list->header();
        EXPECT_FALSE(header->isHidden());
        EXPECT_EQ(QStringLiteral("make abstract"), list->headerItem()->text(0));
        EXPECT_EQ(QStringLiteral("member"), list->headerItem()->text(list->textColumn()));
        // The section must be at least as wide as its title, or the header text would be cut off.
        EXPECT_GE(header->sectionSize(list->textColumn()), header->fontMetrics().horizontalAdvance(list->headerItem()->text(list->textColumn())));

        // Takes a fresh picture on each call and checks all rows in it. Without a value for ticked
        // only the presence of the boxes is checked, because at the start some rows may be ticked
        // and others not.
        const auto everyRowShowsItsBoxes = [&](const char* after, std::optional<bool> ticked) {
            const QImage shot = list->viewport()->grab().toImage();
            for (int row = 0; row < list->rowCount(); ++row) {
                QTreeWidgetItem* item = list->topLevelItem(row);
                const std::string context = std::string(after) + ", row \"" + item->text(list->textColumn()).toStdString() + "\"";
                // Qt draws a check box only for an item with valid check state data. An unset
                // state means no box, which is different from an unticked one.
                const QVariant state = item->data(list->textColumn(), Qt::CheckStateRole);
                EXPECT_TRUE(state.isValid()) << context;
                if (ticked)
                    EXPECT_EQ(*ticked ? Qt::Checked : Qt::Unchecked, item->checkState(list->textColumn())) << context;
                const QRect cell = list->visualRect(list->model()->index(row, list->textColumn()));
                // The comparison point is two pixels in from the right edge of the cell at half
                // height, away from the box at the other end.
                EXPECT_TRUE(boxDrawn(shot, boxRect(list, row, list->textColumn()), QPoint(cell.right() - 2, cell.center().y()))) << context;
                // Only rows without a "make abstract" box are skipped. Disabled boxes must be
                // drawn too.
                if (list->boxOf(row) != MemberRow::NoBox) {
                    EXPECT_TRUE(item->data(0, Qt::CheckStateRole).isValid()) << context << ", make abstract";
                    const QRect first = list->visualRect(list->model()->index(row, 0));
                    EXPECT_TRUE(boxDrawn(shot, boxRect(list, row, 0), QPoint(first.right() - 2, first.center().y()))) << context << ", make abstract";
                }
            }
        };
        everyRowShowsItsBoxes("at the start", std::nullopt);
        QTest::mouseClick(d->findChild<QPushButton*>(QString::number(DlgExtractType::IDC_SELECT_ALL)), Qt::LeftButton);
        everyRowShowsItsBoxes("after Select All", true);
        QTest::mouseClick(d->findChild<QPushButton*>(QString::number(DlgExtractType::IDC_DESELECT_ALL)), Qt::LeftButton);
        everyRowShowsItsBoxes("after Deselect All", false);
        // Each click toggles one row. All rows are unticked after Deselect All, so the first round
        // ticks every one and the second round clears them again.
        for (int row = 0; row < list->rowCount(); ++row)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, boxRect(list, row, list->textColumn()).center());
        everyRowShowsItsBoxes("after a click on every box", true);
        for (int row = 0; row < list->rowCount(); ++row)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, boxRect(list, row, list->textColumn()).center());
        everyRowShowsItsBoxes("after a second click on every box", false);
        checked = true;
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS));
    EXPECT_TRUE(checked);
}

// Builds the preview twice and drops it each time. Anything the first round left behind in the
// package under the name Named would be there for the second round to run into.
TEST_F(ExtractTypeFrameTest, ADroppedPreviewLeavesNoClassOfTheNameInThePackage)
{
    CJavaEditorView* view = openAt(QStringLiteral("zoo/Dog.java"), 21, 22);
    ASSERT_TRUE(view);
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractInterface*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        // No row needs ticking here, since the method under the caret is ticked when the dialog
        // opens.
        d->nameEdit()->setText(QStringLiteral("Named"));
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
        return d->result();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE));
        RefactorOperation* operation = frame->refactorPreview()->operation();
        ASSERT_TRUE(operation);
        EXPECT_TRUE(operation->errorMessages.isEmpty()) << operation->errorMessages.join(QLatin1Char('|')).toStdString();
        SourceFileInfo* file = view->document()->GetSourceFileInfo();
        ASSERT_TRUE(file && file->getPackage());
        // The package must not know the new class even while the preview is up, and again not
        // after the preview is cleared.
        EXPECT_FALSE(file->getPackage()->lookupIdentifierInTheSameScope(String(QStringLiteral("Named")), CodeUnit::KindClass, 0, false));
        frame->refactorPreview()->ClearPreview();
        EXPECT_FALSE(file->getPackage()->lookupIdentifierInTheSameScope(String(QStringLiteral("Named")), CodeUnit::KindClass, 0, false));
    }
    // Nothing was applied, so no file may have changed and none may have been added.
    EXPECT_EQ(original, files());
}

namespace {

// A project with two levels of inheritance: B and C extend A directly, D extends B. This tells
// direct subclasses from indirect ones when m() is pushed down.
class PushDownFrameTest : public ExtractTypeFrameTest
{
protected:
    std::map<QString, QByteArray> sources() const override
    {
        return {{QStringLiteral("p/A.java"), "package p;\n\npublic class A {\n    public int m() {\n        return 7;\n    }\n}\n"},
                {QStringLiteral("p/B.java"), "package p;\n\nclass B extends A {\n}\n"},
                {QStringLiteral("p/C.java"), "package p;\n\nclass C extends A {\n}\n"},
                {QStringLiteral("p/D.java"), "package p;\n\nclass D extends B {\n}\n"}};
    }
};

} // namespace

TEST_F(PushDownFrameTest, OrganizeImportsWithCtrlPushesTheMemberDownAtOnce)
{
    // Column 17 is just behind the method name: four blanks, "public ", "int " and "m" make 16
    // characters.
    CJavaEditorView* view = openAt(QStringLiteral("p/A.java"), 4, 17);
    ASSERT_TRUE(view);
    // Ctrl has to be down while the command runs, and the assertion makes sure Qt reports it so.
    // The release afterwards keeps the key from staying pressed for later tests.
    QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    view->OnCmdMsg(JavaEditorIds::ID_ORGANIZE_IMPORTS);
    QTest::keyRelease(view, Qt::Key_Control, Qt::NoModifier);
    // Read from disk straight after the command, with no apply step in between.
    EXPECT_FALSE(readFile(source(QStringLiteral("p/A.java"))).contains("int m()"));
    EXPECT_FALSE(view->SaveText().contains("int m()")) << "the open editor shows the change";
    // The expected text ends with the closing brace of the class, so the method must be the last
    // member and keep its indentation.
    for (const char* name : {"p/B.java", "p/C.java"})
        EXPECT_TRUE(readFile(source(QLatin1String(name))).contains("    public int m() {\n        return 7;\n    }\n}\n")) << name;
    // D inherits the method through B and needs no copy, so its file stays byte for byte the same.
    EXPECT_EQ(original.at(QStringLiteral("p/D.java")), readFile(source(QStringLiteral("p/D.java"))));
    EXPECT_FALSE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_UNDO).enabled) << "no undo record";
    EXPECT_FALSE(frame->refactorPreview()->operation()) << "no preview";
}

namespace {

// Supplies one class with fifteen methods, more than the shortened list can show at once, so that
// scrolling matters.
class ManyMethodsFrameTest : public ExtractTypeFrameTest
{
protected:
    std::map<QString, QByteArray> sources() const override
    {
        QByteArray text = "package p;\n\npublic class Many {\n";
        // Writes m1() to m15(), each returning its own number. Only m7() is static, which makes it
        // the one row whose "make abstract" box must not be usable.
        for (int i = 1; i <= 15; ++i)
            text += (i == 7 ? "    public static int m" : "    public int m") + QByteArray::number(i) + "() {\n        return " + QByteArray::number(i) + ";\n    }\n";
        return {{QStringLiteral("p/Many.java"), text + "}\n"}};
    }

    // A click on the "make abstract" box of a row, where the list shows it.
    static void clickSecondBox(MemberCheckList* list, int row)
    {
        // The row must have been scrolled into view before, since the click goes to a viewport
        // position.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, boxRect(list, row, 0).center());
    }
};

} // namespace

TEST_F(ManyMethodsFrameTest, EveryRowKeepsAUsableBoxAfterScrollingAndAllAbstractSetsExactlyThem)
{
    // Column 15 lies inside the class name Many, so the caret is not on any of the methods.
    ASSERT_TRUE(openAt(QStringLiteral("p/Many.java"), 3, 15));
    bool checked = false;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractSuperclass*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        MemberCheckList* list = d->memberList();
        EXPECT_EQ(15, list->rowCount());
        d->show();
        // Room for about four of the fifteen rows forces the list to scroll.
        list->setFixedHeight(list->sizeHintForRow(0) * 4 + list->header()->height()); // a few rows visible
        QApplication::processEvents();
        // Looked up by text because the position in the list need not follow the number in the
        // name.
        const int row13 = rowOf(list, QStringLiteral("int m13()"));
        if (row13 < 0) {
            ADD_FAILURE() << "no row m13";
            return int(QDialog::Rejected);
        }
        list->scrollToItem(list->topLevelItem(row13));
        QApplication::processEvents();
        // Proves that the list really scrolled, so the click below lands on a box away from the
        // starting position.
        EXPECT_GT(list->verticalScrollBar()->value(), 0);
        clickSecondBox(list, row13);
        EXPECT_TRUE(list->isSecondTicked(row13));
        EXPECT_TRUE(list->isTicked(row13)) << "the box ticks its row";
        // The static method's box is there but takes no click.
        const int row7 = rowOf(list, QStringLiteral("static int m7()"));
        list->scrollToItem(list->topLevelItem(row7));
        QApplication::processEvents();
        clickSecondBox(list, row7);
        EXPECT_FALSE(list->isSecondTicked(row7));
        // The column keeps its width.
        EXPECT_EQ(QHeaderView::Fixed, list->header()->sectionResizeMode(0));
        // The "make abstract" column must also still be the leftmost one on screen.
        EXPECT_EQ(0, list->header()->visualIndex(0));

        // The first click must tick the box of each usable row and leave m7() alone, which makes
        // 14 of 15. The second click clears them all, including m13(), which had been ticked by
        // hand.
        QCheckBox* all = d->abstractBox();
        all->click();
        for (int row = 0; row < list->rowCount(); ++row)
            EXPECT_EQ(list->boxOf(row) == MemberRow::Usable, list->isSecondTicked(row)) << row;
        all->click();
        for (int row = 0; row < list->rowCount(); ++row)
            EXPECT_FALSE(list->isSecondTicked(row)) << row;
        checked = true;
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(frame->refactorPreview()->operation()) << "Cancel computes nothing";
    EXPECT_EQ(original, files());
}
