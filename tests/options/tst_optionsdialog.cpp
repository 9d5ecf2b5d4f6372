/*
 * Drives the options dialog through its pages, as a user would, and checks what reaches the
 * settings in memory, the settings file, the running program's effects and the prompts. Each test
 * gets a fresh fixture, changes items through SetItem or real key presses, and ends with OnApply,
 * accept or reject. Settings outlive a dialog within one test, so several tests open dialogs in a
 * row and rely on what the previous one left. Expected file contents are read back with TinyXML,
 * not taken from the dialog.
 */
#include "OptionsTestSupport.h"

#include "options/DlgOptionsAnt.h"
#include "options/DlgOptionsEditorKeyword.h"
#include "options/DlgOptionsFileAssociation.h"
#include "shell/kit/PropertyGrid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    CGlobalSetting& s() { return *CGlobalSetting::getInstance(); }
    DlgOptionsBase* page(DlgOptions& d, const char* path)
    {
        // A missing page is reported but still returned, because a fatal assertion cannot be used
        // in a function that returns a value.
        DlgOptionsBase* p = d.pageAt(QString::fromUtf8(path));
        EXPECT_TRUE(p) << path;
        return p;
    }
    PropertyGrid* grid(DlgOptions& d, const char* path) { return page(d, path)->findChild<PropertyGrid*>(); }
    QString item(DlgOptions& d, const char* path, const char* caption) { return grid(d, path)->display(QString::fromUtf8(caption)); }
    void set(DlgOptions& d, const char* path, const char* caption, const QString& value)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(page(d, path)->SetItem(QString::fromUtf8(caption), value)) << path << "/" << caption << "=" << qPrintable(value);
    }

    // Declared first, so the sandbox's settings exist before the other members and are removed
    // after them.
    OptionsSandbox sandbox;
    OptionPrompts prompts;
    RecordingEffects effects;
};

} // namespace

TEST_F(OptionsDialogTest, TwentyOnePagesInTreeOrderWithTheirTitles)
{
    DlgOptions d(nullptr, &effects);
    QStringList paths;
    // pages() lists a parent before its children, and pathOf joins the names from the root down.
    // Other tests index or name pages by this order and these paths.
    for (DlgOptionsBase* p : d.pages())
        paths << d.pathOf(p, QStringLiteral("/"));
    EXPECT_EQ(paths, (QStringList{"Appearance", "Appearance/Menu", "Appearance/Toolbar", "Appearance/View", "Appearance/Editor", "Ant",
                                  "Debugger", "Editor", "Editor/Caret", "Editor/Folding", "Editor/Syntax", "Editor/Keyword",
                                  "Editor/Keyword/Java", "Editor/Keyword/HTML", "Editor/Keyword/XML", "Editor/Keyword/JSP",
                                  "Editor/Keyword/JavaScript", "Editor/Keyword/CSS", "File Association", "System", "Workspace"}));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {{"Appearance", "Appearance"}, {"Appearance/View", "Appearance > View"},
                 {"Editor/Keyword/Java", "Editor > Keyword > Java"}, {"File Association", "File Association"}};
    // No page has been selected yet, so this pins the first page as the one shown at the start.
    EXPECT_EQ(d.titleLabel()->text(), QStringLiteral("Appearance")) << "when the dialog opens";
    for (const Case& c : cases) {
        d.selectPage(page(d, c.path));
        EXPECT_EQ(d.titleLabel()->text(), QString::fromUtf8(c.title));
        // The dialog is never shown here, so isVisible() would be false for every page;
        // isVisibleTo asks whether the page would appear along with the dialog.
        EXPECT_TRUE(page(d, c.path)->isVisibleTo(&d));
    }
    // The page's caption differs from its name in the tree; it equals the name of the section in
    // the settings file.
    EXPECT_EQ(page(d, "File Association")->GetCaption(), QStringLiteral("FileTypes"));
}

TEST_F(OptionsDialogTest, ApplyTwiceWritesOneOptionsAndOneStartupPageInPageOrder)
{
    DlgOptions d(nullptr, &effects);
    d.OnApply();
    // The second Apply must replace the sections of the first. childNames lists duplicates, so an
    // appended second "options" would show up below.
    d.OnApply();
    EXPECT_EQ(d.lastSave(), DlgOptions::SaveResult::Saved);
    EXPECT_EQ(childNames(sandbox.settingsPath), (QStringList{"options", "startupPage"}));
    // The 21 pages give 15 sections: the Syntax page and the seven keyword pages share the one
    // "editor", while "tab_and_indent" and "editorGeneral" both stand at the Editor page's place.
    EXPECT_EQ(childNames(sandbox.settingsPath, "options"),
              (QStringList{"appearanceGeneral", "appearanceMenu", "appearanceToolbar", "appearanceView", "appearanceEditor", "Ant",
                           "Debugger", "tab_and_indent", "editorGeneral", "editorCaret", "editorFolding", "editor", "FileTypes",
                           "System", "Workspace"}));
}

TEST_F(OptionsDialogTest, RestoreToDefaultThenCancelChangesNothingOnAnyPage)
{
    // Values away from the defaults in the options, the styles and the file types, so that a
    // default leaking out of a cancelled page changes the snapshot.
    s().caretWidth = 3;
    s().tabAndIndent.tabWidth = 7;
    s().textStyles.at(1).setKeywords("class");
    s().textStyles.at(0).at(0)->fore = admRgb(1, 2, 3);
    s().fileTypes().types().front()->setExtensions(QStringLiteral(".css;.less"));
    s().showCompatibleFiles = false;
    s().defaultpath = QStringLiteral("/somewhere");
    const QStringList before = settingsSnapshot();
    // A new dialog for each of the 21 pages, so a difference points to the page that was restored
    // in that round.
    for (int i = 0; i < 21; ++i) {
        DlgOptions d(nullptr, &effects);
        DlgOptionsBase* p = d.pages().at(i);
        d.selectPage(p);
        d.OnRestoreDefaults();
        d.reject();
        EXPECT_EQ(settingsSnapshot(), before) << qPrintable(d.pathOf(p, QStringLiteral("/")));
        // Neither the sandbox nor this test saves, so the file may exist only if a cancelled
        // dialog wrote it.
        EXPECT_FALSE(QFile::exists(sandbox.settingsPath)) << qPrintable(d.pathOf(p, QStringLiteral("/")));
    }
    // The list is not cleared between rounds, so this one check covers all 21 dialogs.
    EXPECT_TRUE(effects.calls.isEmpty()) << qPrintable(effects.calls.join(QLatin1Char(',')));
}

TEST_F(OptionsDialogTest, UndoChangeReturnsToTheLastSaveOrToTheBuiltValues)
{
    // Read a row as a sequence: the caret width starts at 1, 3 is applied, 0 is typed, and undo
    // returns to 3. The Workspace row goes 0, 1, 1 and returns to 0, because Apply does not move
    // that page's starting point.
    struct Case {
        const char* path;
        const char* caption;
        const char* built;
        const char* applied;
        const char* later;
        const char* afterUndo;
    } cases[] = {
        {"Editor/Caret", "Caret Width (pixels)", "1", "3", "0", "3"},
        {"System", "Recent File Number", "16", "4", "9", "4"},
        {"Workspace", "Save before Exit", "0", "1", "1", "0"}, // the Workspace page keeps its built values
        {"Debugger", "Port", "6000", "7000", "8000", "7000"},
    };
    // The applied values stay in the settings for the next round; the rows use different items, so
    // each still finds its built value.
    for (const Case& c : cases) {
        DlgOptions d(nullptr, &effects);
        EXPECT_EQ(item(d, c.path, c.caption), QString::fromUtf8(c.built));
        set(d, c.path, c.caption, QString::fromUtf8(c.applied));
        d.OnApply();
        set(d, c.path, c.caption, QString::fromUtf8(c.later));
        // For the Workspace row the value equals the one just applied, yet it counts as changed,
        // since it is compared with the built 0.
        EXPECT_TRUE(grid(d, c.path)->isChanged(QString::fromUtf8(c.caption)));
        // OnUndoChange takes no page, so the page under test has to be the current one first.
        d.selectPage(page(d, c.path));
        d.OnUndoChange();
        EXPECT_EQ(item(d, c.path, c.caption), QString::fromUtf8(c.afterUndo)) << c.path;
        d.reject();
    }
}

TEST_F(OptionsDialogTest, VisualStudioAndVisioBothStoreFiveAndShowTheFirst)
{
    for (const char* text : {"Visio", "Visual Studio"}) {
        // Reset to another theme, so the 5 below can come only from the OK of this round.
        s().dockingTheme = 2;
        {
            DlgOptions d(nullptr, &effects);
            set(d, "Appearance/View", "View Theme", QString::fromUtf8(text));
            d.accept();
        }
        EXPECT_EQ(s().dockingTheme, 5) << text;
        // Both texts store 5, so the number alone cannot tell them apart, and a new dialog shows
        // the first choice that has it.
        DlgOptions again(nullptr, &effects);
        EXPECT_EQ(item(again, "Appearance/View", "View Theme"), QStringLiteral("Visual Studio"));
    }
    // A stored number must come through an OK in which nothing was touched. No earlier step
    // records "dockingTheme 9", so the call found below comes from this dialog.
    s().dockingTheme = 9;
    DlgOptions d(nullptr, &effects);
    d.accept();
    EXPECT_EQ(s().dockingTheme, 9) << "Visual Studio 2005 survives an OK";
    EXPECT_TRUE(effects.has(QStringLiteral("dockingTheme 9"))) << "the theme is set again though nothing changed";
}

TEST_F(OptionsDialogTest, InsertSpaceMakesIndentWidthReadOnlyAndUndoFollows)
{
    DlgOptions d(nullptr, &effects);
    PropertyGrid* g = grid(d, "Editor");
    EXPECT_FALSE(g->isReadOnly(QStringLiteral("Indent Width")));
    set(d, "Editor", "Insert Space instead of Tab", QStringLiteral("1"));
    // The read-only state follows the other item at once, with no Apply in between.
    EXPECT_TRUE(g->isReadOnly(QStringLiteral("Indent Width")));
    // SetItem is called directly because it must return false here; the fixture's set() would fail
    // the test.
    EXPECT_FALSE(page(d, "Editor")->SetItem(QStringLiteral("Indent Width"), QStringLiteral("2"))) << "read-only";
    d.selectPage(page(d, "Editor"));
    // Undo has to bring back the state of the dependent item as well as the value that was
    // changed.
    d.OnUndoChange();
    EXPECT_FALSE(g->isReadOnly(QStringLiteral("Indent Width")));
}

TEST_F(OptionsDialogTest, RestoreToDefaultOnKeywordPages)
{
    // Lists that differ from what a restore gives, so that each page's result below shows what its
    // restore did.
    s().textStyles.at(1).setKeywords("class");
    s().textStyles.at(2).setKeywords("div span");
    s().textStyles.at(0).setKeywords("shared");
    s().textStyles.at(0).setCommentKeywords("todo");
    DlgOptions d(nullptr, &effects);
    struct Case {
        const char* path;
        int keywordsLength;
        const char* keywords; // nullptr: only the length is checked
        int commentLength;
    } cases[] = {{"Editor/Keyword/Java", 343, nullptr, 109}, {"Editor/Keyword/HTML", 8, "div span", 0}, {"Editor/Keyword", 0, "", 0}};
    for (const Case& c : cases) {
        auto* p = static_cast<DlgOptionsEditorKeyword*>(page(d, c.path));
        d.selectPage(p);
        d.OnRestoreDefaults();
        EXPECT_EQ(p->keywordEdit()->toPlainText().size(), c.keywordsLength) << c.path;
        // A null pointer skips the text check, while the general page's "" still demands an empty
        // field.
        if (c.keywords)
            EXPECT_EQ(p->keywordEdit()->toPlainText(), QString::fromUtf8(c.keywords)) << c.path;
        EXPECT_EQ(p->commentKeywordEdit()->toPlainText().size(), c.commentLength) << c.path;
    }
    // Index 1 is the Java document, which still holds the value from before the dialog, because a
    // restore changes only the page's fields.
    EXPECT_EQ(s().textStyles.getKeywords(1), QByteArray("class")) << "nothing applied yet";
}

TEST_F(OptionsDialogTest, KeywordPagesWriteIntoTheSyntaxPagesDocuments)
{
    DlgOptions d(nullptr, &effects);
    // The item names here are the attribute names, not captions. The umlaut checks that UTF-8
    // survives the way to the file and into the settings.
    ASSERT_TRUE(page(d, "Editor/Keyword/Java")->SetItem(QStringLiteral("keywords"), QStringLiteral("class über")));
    ASSERT_TRUE(page(d, "Editor/Keyword")->SetItem(QStringLiteral("commentKeywords"), QStringLiteral("todo")));
    d.accept();
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(sandbox.settingsPath.toStdString()));
    const TiXmlElement* options = doc.FirstChildElement("settings")->FirstChildElement("options");
    int editors = 0;
    for (const TiXmlElement* e = options->FirstChildElement("editor"); e; e = e->NextSiblingElement("editor"))
        ++editors;
    // Several pages edit parts of this element, so a second one would mean that a keyword page had
    // written its own.
    EXPECT_EQ(editors, 1);
    // Maps a document's type to its keywords and comment keywords, so the checks do not depend on
    // the order of the documents. A missing attribute reads as an empty string.
    QHash<QString, QPair<QString, QString>> lists;
    for (const TiXmlElement* doc = options->FirstChildElement("editor")->FirstChildElement("font_and_color")->FirstChildElement("document");
         doc; doc = doc->NextSiblingElement("document"))
        lists[QString::fromUtf8(doc->Attribute("type"))] = {QString::fromUtf8(doc->Attribute("keywords")),
                                                            QString::fromUtf8(doc->Attribute("commentKeywords"))};
    // The two edits came from different pages and must land in different documents of the same
    // "editor" element.
    EXPECT_EQ(lists.value(QStringLiteral("java")).first, QStringLiteral("class über"));
    EXPECT_EQ(lists.value(QStringLiteral("generic")).second, QStringLiteral("todo"));
    EXPECT_EQ(s().textStyles.getKeywords(1), QByteArray("class über"));
    EXPECT_TRUE(effects.has(QStringLiteral("reloadKeywords")));
}

TEST_F(OptionsDialogTest, SystemPageWritesTheDocumentsFolderForAnEmptyPathAndOffersItsPairsInOrder)
{
    DlgOptions d(nullptr, &effects);
    QStringList pairs;
    // The choices are not in numeric order; 1, 2, 0 is the order in which they are offered, and
    // the number is what gets stored.
    for (const PropertyGrid::Choice& c : grid(d, "System")->choices(QStringLiteral("New Document Position")))
        pairs << QStringLiteral("%1 %2").arg(c.text).arg(c.number);
    EXPECT_EQ(pairs, (QStringList{"Left most 1", "Next to Active 2", "Right most 0"}));
    set(d, "System", "Default Path", QString());
    set(d, "System", "New Document Position", QStringLiteral("Left most"));
    d.accept();
    EXPECT_TRUE(effects.has(QStringLiteral("newTabPosition 1")));
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(sandbox.settingsPath.toStdString()));
    const TiXmlElement* system = doc.FirstChildElement("settings")->FirstChildElement("options")->FirstChildElement("System");
    // Fatal, because the lines below dereference the element.
    ASSERT_TRUE(system);
    EXPECT_EQ(QString::fromUtf8(system->Attribute("defaultpath")), s().getDefaultPath());
    // The comparison above would also hold for two empty strings, so the written path is checked
    // separately for being filled.
    EXPECT_FALSE(QString::fromUtf8(system->Attribute("defaultpath")).isEmpty());
    // The text "Left most" was set, and its number 1 is what goes to both the effect and the file.
    EXPECT_STREQ(system->Attribute("newDocPos"), "1");
}

TEST_F(OptionsDialogTest, EditorChangesReachTheViewsAsTheyNeed)
{
    // Each row names the exact calls expected, in order. A new tab width also needs a reparse, a
    // colour needs only the caret settings, and an empty list means the views are left alone.
    struct Case {
        const char* path;
        const char* caption;
        const char* value;
        QStringList calls;
    } cases[] = {
        {"Editor", "Tab Width", "8", {"applyEditorSettings", "reparseAllSources"}},
        {"Editor", "Smart Quote", "0", {"applyEditorSettings"}},
        {"Editor", "Auto Refresh", "1", {}},
        {"Editor", "Redundant Line Number", "3", {}},
        {"Editor", "Default EOL", "Unix(LF)", {}},
        {"Editor/Caret", "Caret Color", "#ff0000", {"applyCaretSettings"}},
        {"Appearance/Editor", "General Tab Color", "#010203", {"applyCaretSettings"}},
        {"Editor/Caret", "Caret Width (pixels)", "1", {}}, // unchanged value
    };
    for (const Case& c : cases) {
        DlgOptions d(nullptr, &effects);
        // Cleared after the dialog is built, so the calls of the previous round are gone and only
        // those of this change and its OK count.
        effects.calls.clear();
        set(d, c.path, c.caption, QString::fromUtf8(c.value));
        d.accept();
        // An OK also makes calls when nothing changed, such as setting the docking theme. Only the
        // apply and reparse calls are compared, without applyTextStyles.
        QStringList viewCalls;
        for (const QString& call : effects.calls)
            if (call.startsWith(QLatin1String("apply")) || call.startsWith(QLatin1String("reparse")))
                if (!call.startsWith(QLatin1String("applyTextStyles")))
                    viewCalls << call;
        EXPECT_EQ(viewCalls, c.calls) << c.path << "/" << c.caption;
    }
    // The settings carry over from round to round, so the first row's tab width and the caret
    // colour are both still there at the end.
    EXPECT_EQ(s().tabAndIndent.tabWidth, 8);
    EXPECT_EQ(s().caretColor, admRgb(255, 0, 0));
}

TEST_F(OptionsDialogTest, ColourItemsTakeTheColourDialogsAnswer)
{
    DlgOptions d(nullptr, &effects);
    // Only one answer is queued: the first press takes it and the second finds the list empty,
    // which counts as a cancel and must leave the item as it was.
    prompts.colours = {0x102030};
    grid(d, "Editor/Caret")->pressButton(QStringLiteral("Caret Color"));
    EXPECT_EQ(item(d, "Editor/Caret", "Caret Color"), QStringLiteral("#102030"));
    grid(d, "Editor/Caret")->pressButton(QStringLiteral("Caret Color")); // cancelled
    EXPECT_EQ(item(d, "Editor/Caret", "Caret Color"), QStringLiteral("#102030"));
    d.accept();
    // 0x102030 splits into red 0x10, green 0x20 and blue 0x30; admRgb takes them in that order.
    EXPECT_EQ(s().caretColor, admRgb(0x10, 0x20, 0x30));
}

// A typed number outside the item's limits is refused with the field's message and the item
// keeps its value; one within them is taken. The port keeps to 1 to 65535.
TEST_F(OptionsDialogTest, TypedNumbersOutsideTheLimitsAreRefusedWithTheFieldsMessage)
{
    // One dialog serves all rows, so accepted values carry over and the order matters: the refused
    // 17 and -1 must come before the accepted 3, or the item would show 3 instead of 16. The same
    // holds for the port, where 65535 comes last.
    DlgOptions d(nullptr, &effects);
    struct Case {
        const char* path;
        const char* caption;
        const char* typed;
        bool taken;
        const char* shown;
        const char* message; // "" for none
    } cases[] = {{"System", "Recent File Number", "17", false, "16", "Please enter an integer between 0 and 16."},
                 {"System", "Recent File Number", "-1", false, "16", "Please enter an integer between 0 and 16."},
                 {"System", "Recent File Number", "3", true, "3", ""},
                 {"Debugger", "Connection Timeout(ms)", "10001", false, "3000", "Please enter an integer between 0 and 10000."},
                 {"Debugger", "Port", "70000", false, "6000", "Please enter an integer between 1 and 65535."},
                 {"Debugger", "Port", "0", false, "6000", "Please enter an integer between 1 and 65535."},
                 {"Debugger", "Port", "65535", true, "65535", ""},
                 {"Editor/Caret", "Caret Width (pixels)", "99", false, "1", "Please enter an integer between 0 and 3."}};
    for (const Case& c : cases) {
        prompts.asked.clear();
        // Called directly rather than through set(), since a refusal is an expected result here.
        EXPECT_EQ(page(d, c.path)->SetItem(QString::fromUtf8(c.caption), QString::fromUtf8(c.typed)), c.taken) << c.caption << " " << c.typed;
        EXPECT_EQ(item(d, c.path, c.caption), QString::fromUtf8(c.shown)) << c.caption << " " << c.typed;
        QStringList texts;
        for (const auto& r : prompts.asked)
            texts << r.text;
        // Comparing the whole list also shows that a refusal asks exactly once and that an
        // accepted value asks nothing.
        EXPECT_EQ(texts, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.caption << " " << c.typed;
    }
}

// The labels of the template pages stand beside their fields, level with them, or above them;
// the Syntax page's "Font" sat lower than its box, over the "Syntax" group's title. A label's
// key takes the focus to its field.
TEST_F(OptionsDialogTest, LabelsStandBesideOrAboveTheirFieldsAndTheirKeysReachThem)
{
    DlgOptions d(nullptr, &effects);
    d.show();
    d.activateWindow();
    // Keyboard focus and the Alt shortcuts need an active window, so the test stops here if the
    // window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    enum Place { Beside, Above };
    struct Case {
        const char* path;
        const char* label;
        const char* field;
        Place place;
        Qt::Key key; // the label's mnemonic, or 0
    } cases[] = {
        {"Editor/Syntax", "1354", "1353", Beside, Qt::Key_L}, {"Editor/Syntax", "1255", "1256", Beside, Qt::Key_F},
        {"Editor/Syntax", "1259", "1257", Beside, Qt::Key_S}, {"Editor/Syntax", "1135", "1137", Above, Qt::Key(0)},
        {"Editor/Syntax", "1136", "1138", Above, Qt::Key(0)}, {"Editor/Keyword", "1144", "1146", Above, Qt::Key(0)},
        {"Editor/Keyword", "1145", "1147", Above, Qt::Key(0)},
    };
    // Both sizes are computed before the first resize. The larger one shows whether labels and
    // fields stay aligned when the layout stretches.
    for (const QSize size : {d.size(), d.size() + QSize(200, 150)}) {
        d.resize(size);
        for (const Case& c : cases) {
            DlgOptionsBase* p = page(d, c.path);
            ASSERT_TRUE(p);
            d.selectPage(p);
            // Lets the pending layout work run, so the geometry read below belongs to the new size
            // and page.
            QCoreApplication::processEvents();
            auto* label = p->findChild<QLabel*>(QString::fromLatin1(c.label));
            auto* field = p->findChild<QWidget*>(QString::fromLatin1(c.field));
            ASSERT_TRUE(label && field) << c.path << " " << c.label;
            // geometry() is relative to the parent widget, so these comparisons hold for a label
            // and a field with the same parent.
            const QRect l = label->geometry();
            const QRect f = field->geometry();
            const std::string context = std::string(c.path) + " \"" + label->text().toStdString() + "\" at " + std::to_string(size.width()) + "x"
                + std::to_string(size.height()) + ": label " + std::to_string(l.top()) + ".." + std::to_string(l.bottom()) + ", field "
                + std::to_string(f.top()) + ".." + std::to_string(f.bottom());
            if (c.place == Beside) {
                EXPECT_LE(l.right(), f.left()) << context;
                // The centres are whole pixels, so a label and a field of different heights may
                // differ by one from rounding.
                EXPECT_LE(std::abs(l.center().y() - f.center().y()), 1) << context;
            } else {
                EXPECT_LE(l.bottom(), f.top()) << context;
                // The two must overlap horizontally: a label at 10..50 over a field at 10..200
                // gives 10 < 50, while a field starting at 60 gives 60 < 50 and fails.
                EXPECT_LT(std::max(l.left(), f.left()), std::min(l.right(), f.right())) << context;
            }
            if (c.key) {
                d.findChild<QTreeWidget*>()->setFocus(); // the pages' tree, away from the field
                // If the field already had the focus, the check after the key would pass without
                // the mnemonic having done anything.
                ASSERT_FALSE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())) << context;
                QTest::keyClick(&d, c.key, Qt::AltModifier);
                // The focus may sit on a widget inside the field, so a focused descendant counts
                // as well.
                EXPECT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())) << context << ": Alt+" << char(c.key);
            }
        }
    }
}

// Enter in an item's text field takes the typed value and ends the edit; the dialog stays
// open (the key does not press OK) and the next keys stay in the dialog. The same for the
// font box of the Syntax page.
TEST_F(OptionsDialogTest, EnterInAnItemsFieldCommitsItAndLeavesTheDialogOpen)
{
    DlgOptions d(nullptr, &effects);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    struct Case {
        const char* path;
        const char* caption;
        const char* typed;
        // Return and the keypad's Enter are separate keys in Qt, so each is used once.
        Qt::Key key;
    } cases[] = {{"Debugger", "Port", "7007", Qt::Key_Return}, {"System", "Default Path", "/tmp", Qt::Key_Enter}};
    for (const Case& c : cases) {
        d.selectPage(page(d, c.path));
        PropertyGrid* g = grid(d, c.path);
        QTreeWidget* view = g->findChild<QTreeWidget*>();
        ASSERT_NE(view, nullptr);
        // Column 0 holds the caption and column 1 the value. The search goes into nested rows, and
        // exactly one match is required.
        QList<QTreeWidgetItem*> rows = view->findItems(QString::fromUtf8(c.caption), Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_EQ(rows.size(), 1) << c.caption;
        view->setCurrentItem(rows[0], 1);
        view->editItem(rows[0], 1);
        // The view creates its inline editor as a child of the viewport, so it can be found only
        // after editItem.
        QLineEdit* edit = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << c.caption;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, c.key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible()) << c.caption << ": Enter closed the dialog";
        // Checked as well as the visibility, because the result tells whether the key was taken as
        // OK.
        EXPECT_NE(d.result(), QDialog::Accepted) << c.caption;
        EXPECT_EQ(g->display(QString::fromUtf8(c.caption)), QString::fromUtf8(c.typed)) << c.caption;
    }

    d.selectPage(page(d, "Editor/Syntax"));
    QComboBox* font = page(d, "Editor/Syntax")->findChild<QComboBox*>(QStringLiteral("1256"));
    ASSERT_NE(font, nullptr);
    // Only an editable combo box has a line edit, so this also checks that a face can be typed.
    ASSERT_NE(font->lineEdit(), nullptr);
    font->lineEdit()->setFocus();
    font->lineEdit()->selectAll();
    QTest::keyClicks(font->lineEdit(), QStringLiteral("Typed Face"));
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.isVisible()) << "Enter in the font box closed the dialog";
    EXPECT_NE(d.result(), QDialog::Accepted);
    d.accept();
    // The three values typed above, each ended with Enter, reach the settings through this one OK.
    EXPECT_EQ(s().port, 7007);
    EXPECT_EQ(s().defaultpath, QStringLiteral("/tmp"));
    EXPECT_EQ(QByteArray(s().textStyles.at(0).at(0)->face), QByteArray("Typed Face")) << "the typed face is taken";
}

// A spin item takes every typed key: a number past its limits is not cut to its first digits
// nor dropped, it gets the field's message when the edit ends and the item keeps its value.
// Enter ends the edit there as in the text fields; the dialog stays open.
TEST_F(OptionsDialogTest, TypedKeysInASpinItemAreCheckedWhenEnterEndsTheEdit)
{
    DlgOptions d(nullptr, &effects);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.selectPage(page(d, "Editor"));
    PropertyGrid* g = grid(d, "Editor");
    QTreeWidget* view = g->findChild<QTreeWidget*>();
    ASSERT_NE(view, nullptr);
    const QList<QTreeWidgetItem*> rows = view->findItems(QStringLiteral("Tab Width"), Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_EQ(rows.size(), 1);
    // The refused entries come first and leave the 4 in place; 12 is within 0 to 30, is taken, and
    // is the value the OK at the end stores.
    struct Case {
        const char* typed;
        const char* shown;
        const char* message; // "" for none
    } cases[] = {{"999", "4", "Please enter an integer between 0 and 30."},
                 {"-4", "4", "Please enter an integer between 0 and 30."},
                 {"12", "12", ""}};
    for (const Case& c : cases) {
        prompts.asked.clear();
        view->setCurrentItem(rows[0], 1);
        view->editItem(rows[0], 1);
        // Looked up through the base class, so the test does not depend on which kind of spin box
        // the grid creates.
        QAbstractSpinBox* spin = view->viewport()->findChild<QAbstractSpinBox*>();
        ASSERT_NE(spin, nullptr) << c.typed;
        spin->setFocus();
        spin->selectAll();
        // The keys go where the program sends them: to the focus widget.
        QWidget* typedInto = QApplication::focusWidget();
        // The spin box or a widget inside it must have the focus, otherwise the keys would go
        // elsewhere and the checks would say nothing about the editor.
        ASSERT_TRUE(typedInto == spin || spin->isAncestorOf(typedInto)) << c.typed;
        QTest::keyClicks(typedInto, QString::fromUtf8(c.typed));
        QTest::keyClick(typedInto, Qt::Key_Return);
        QCoreApplication::processEvents();
        // processEvents does not carry out deferred deletions here. Without this line the old
        // editor could still be a child of the viewport, and the next round's findChild could
        // return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
        EXPECT_TRUE(d.isVisible()) << c.typed << ": Enter closed the dialog";
        EXPECT_NE(d.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(g->display(QStringLiteral("Tab Width")), QString::fromUtf8(c.shown)) << c.typed;
        QStringList texts;
        for (const auto& r : prompts.asked)
            texts << r.text;
        EXPECT_EQ(texts, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.typed;
    }
    d.accept();
    EXPECT_EQ(s().tabAndIndent.tabWidth, 12);
}

TEST_F(OptionsDialogTest, UnwritableSettingsFileIsReportedAndOkStaysOpen)
{
    // Where the settings folder should be lies a plain file: no write can succeed, not even as root.
    QFile blocker(sandbox.dir.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = blocker.fileName() + QStringLiteral("/settings.xml");
    // Set before the dialog is built; the sandbox's destructor resets the path afterwards.
    CGlobalSetting::setSettingsFilePath(unwritable);
    DlgOptions d(nullptr, &effects);
    d.show();
    set(d, "Debugger", "Port", QStringLiteral("7777"));
    d.accept();
    EXPECT_EQ(d.lastSave(), DlgOptions::SaveResult::WriteFailed);
    EXPECT_TRUE(d.isVisible()) << "OK leaves the dialog open";
    // Fatal, because the lines below read the first entry; it also shows that the failed save is
    // reported once.
    ASSERT_EQ(prompts.asked.size(), 1);
    // With the system's reason.
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Cannot write the settings file %1.\nNot a directory").arg(unwritable));
    // The style also holds bits for the buttons, so the mask leaves only the icon to compare.
    EXPECT_EQ(prompts.asked[0].style & PromptService::MB_ICONMASK, PromptService::MB_ICONERROR);
    // A failed write does not take back the values that OK has put into the settings in memory.
    EXPECT_EQ(s().port, 7777) << "the values stay applied";
}

TEST_F(OptionsDialogTest, WorkspacePageRestoresAllButCompatibleFilesAndRefiltersTheTree)
{
    // All three differ from the result of a full restore, so the one item that stays as it was can
    // be told from the two that change.
    s().showCompatibleFiles = false;
    s().saveBeforeExit = true;
    s().saveWorkspaceInterval = 3;
    DlgOptions d(nullptr, &effects);
    d.selectPage(page(d, "Workspace"));
    d.OnRestoreDefaults();
    EXPECT_EQ(item(d, "Workspace", "Show Compatible Files Only"), QStringLiteral("0"));
    // The item shows "Never" in place of the 3 set above, and the OK below stores it as the number
    // 15.
    EXPECT_EQ(item(d, "Workspace", "Save Workspace Interval"), QStringLiteral("Never"));
    EXPECT_EQ(item(d, "Workspace", "Save before Exit"), QStringLiteral("0"));
    set(d, "Workspace", "Show External Files", QStringLiteral("0"));
    d.accept();
    EXPECT_FALSE(s().showExternalFiles);
    EXPECT_EQ(s().saveWorkspaceInterval, 15);
    EXPECT_TRUE(effects.has(QStringLiteral("refilterProjectTree 0")));
}

TEST_F(OptionsDialogTest, FileTypeRestoreThenCancelKeepsTheProgramsTable)
{
    // Cuts the program's table to one type, so the 13 default types cannot be mistaken for it.
    s().fileTypes().clear();
    auto t = std::make_unique<AdmFileType>();
    t->setName(QStringLiteral("Only Type"));
    t->setExtensions(QStringLiteral(".only"));
    t->splitExtensions();
    s().fileTypes().append(std::move(t));
    {
        DlgOptions d(nullptr, &effects);
        auto* p = static_cast<DlgOptionsFileAssociation*>(page(d, "File Association"));
        d.selectPage(p);
        d.OnRestoreDefaults();
        // The restore fills the page's own table: 13 types are listed here while the program still
        // has one.
        EXPECT_EQ(p->typeList()->count(), 13);
        d.reject();
    }
    // Fatal, because front() on an empty table would be undefined.
    ASSERT_EQ(s().fileTypes().types().size(), 1u);
    EXPECT_EQ(s().fileTypes().types().front()->getName(), QStringLiteral("Only Type"));
    // The same restore in a new dialog, this time ended with OK, to show that the OK is what hands
    // the table over.
    DlgOptions d(nullptr, &effects);
    d.selectPage(page(d, "File Association"));
    d.OnRestoreDefaults();
    d.accept();
    EXPECT_EQ(s().fileTypes().types().size(), 13u) << "saved: the page's table becomes the program's";
}
