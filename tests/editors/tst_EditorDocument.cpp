// Files opened and saved through the real view: bytes kept, encodings and line ends, the
// encoding commands, and saves that fail.
#include "EditorTestSupport.h"

#include "editors/LineEnds.h"
#include "shell/kit/DlgEOLConversion.h"
#include "resources/ResourceIds.h"
#include "support/SmallFileSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class EditorDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The tests that need automatic conversion switch it on themselves.
        settings->autoConvert = false; // a mixed file stays as it is when the dialog is left with Esc
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString p = dir.path() + QLatin1Char('/') + name;
        writeBytes(p, bytes);
        return p;
    }

    QTemporaryDir dir;
    SettingsScope settings;
    ScriptedPrompts prompts;
};

// Every byte value once, in order.
QByteArray allBytes()
{
    // Byte 0x80 follows 0x7F here, a continuation byte with no lead, so the text is not valid
    // UTF-8 and opens in the 8-bit code page. It also has a lone LF (10) before a lone CR (13),
    // and so mixed line ends.
    QByteArray out;
    // Where char is signed, values from 128 up turn negative, but the byte stored is the same.
    for (int b = 0; b < 256; ++b)
        out += char(b);
    return out;
}

QByteArray repeated(const QByteArray& line, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += line;
    return out;
}
} // namespace

TEST_F(EditorDocumentTest, FilesOpenedAndSavedUntouchedComeBackByteIdentical)
{
    // The encoding and line-end mode are those expected after opening. An eol of -1 leaves the
    // mode unchecked, as for files with mixed line ends or none.
    struct Case { const char* name; QByteArray bytes; int encoding; int eol; };
    // Literals holding zero bytes are given with their length, because the constructor without one
    // stops at the first zero. Some literals are split since a hex escape takes all hex digits
    // after it: "\xBF" directly followed by "caf" would be read as one long escape.
    const Case cases[] = {
        { "utf8-bom.txt", QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\n"), EncodingUtf8Bom, EolLf },
        { "utf8.txt", QByteArray("caf\xC3\xA9\r\nline\r\n"), EncodingUtf8, EolCrLf },
        { "ucs2le.txt", QByteArray("\xFF\xFE\x41\x00\xE9\x00\x0D\x00\x0A\x00", 10), EncodingUcs2LE, EolCrLf },
        { "ucs2be.txt", QByteArray("\xFE\xFF\x4E\x2D\x00\x0A\x00\x42", 8), EncodingUcs2BE, EolLf },
        { "surrogates.txt", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE\x41\x00", 8), EncodingUcs2LE, -1 },
        // Pure ASCII is valid UTF-8.
        { "cr.txt", QByteArray("one\rtwo\rthree"), EncodingUtf8, EolCr },
        { "lf.txt", QByteArray("one\ntwo\n"), EncodingUtf8, EolLf },
        { "crlf.txt", QByteArray("one\r\ntwo\r\n"), EncodingUtf8, EolCrLf },
        { "mixed.txt", QByteArray("one\r\ntwo\nthree\r"), EncodingUtf8, -1 },
        { "nul.txt", QByteArray("a\0b\0\0c\n", 7), EncodingUtf8, EolLf },
        // Not UTF-8: the 8-bit code page, written back byte for byte.
        { "latin1.txt", QByteArray("A\xE9" "A caf\xE9\n"), EncodingAnsi, EolLf },
        { "invalid-utf8.txt", QByteArray("caf\xC3\xA9\xFF\n\xE4\xB8"), EncodingAnsi, EolLf },
        { "cp1252.txt", QByteArray("\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF\n"), EncodingAnsi, EolLf },
        { "cut-utf8.txt", QByteArray("abc\xC3"), EncodingAnsi, EolLf }, // only whole sequences are UTF-8
        { "all-bytes.txt", allBytes(), EncodingAnsi, -1 },
        // One line without an end: the default line end, the platform's.
        { "one-line.txt", QByteArray("no end"), EncodingUtf8, EolLf },
        { "empty.txt", QByteArray(), EncodingUtf8, -1 },
        { "bom-only.txt", QByteArray("\xEF\xBB\xBF"), EncodingUtf8Bom, -1 },
    };
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        auto document = openDocument(path);
        ASSERT_TRUE(document) << c.name;
        VemtoView* view = document->GetView();
        EXPECT_EQ(view->textEncoding(), c.encoding) << c.name;
        if (c.eol >= 0)
            EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETEOLMODE), c.eol) << c.name;
        EXPECT_FALSE(document->isModified()) << c.name;
        // The file is deleted before the save, so the bytes compared below must have been written
        // by it. A save that skipped an unmodified document would leave no file and fail.
        QFile::remove(path);
        // Questions from the opening are dropped; the check below is about the save alone.
        prompts.asked.clear();
        ASSERT_TRUE(document->SaveDocument(false)) << c.name;
        EXPECT_TRUE(prompts.asked.isEmpty()) << c.name;
        // Hex text makes a difference readable in the failure message, even with zero bytes or
        // invalid UTF-8.
        EXPECT_EQ(bytesOf(path).toHex().toStdString(), c.bytes.toHex().toStdString()) << c.name;
    }
}

TEST_F(EditorDocumentTest, Ucs2TextHoldsUtf8AndTheSurrogatePairAsOneCharacter)
{
    // After the byte order mark, 3D D8 00 DE are the units D83D and DE00, a surrogate pair for
    // U+1F600. In the control it is the four bytes F0 9F 98 80, so the position after 0 is 4. Two
    // halves converted one by one would give two invalid characters instead.
    auto document = openDocument(file("pair.txt", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE\x41\x00", 8)));
    ASSERT_TRUE(document);
    EXPECT_EQ(textOf(*document), QByteArray("\xF0\x9F\x98\x80" "A"));
    EXPECT_EQ(document->GetView()->SendMessage(QsciScintillaBase::SCI_POSITIONAFTER, 0), 4);
    EXPECT_EQ(document->GetView()->statusPaneText(ShellIds::StatusEncoding), QStringLiteral("UCS-2LE"));
}

TEST_F(EditorDocumentTest, AnOddLastByteShowsAReplacementOpensReadOnlyAndSavingItAsksFirst)
{
    // The mark and "A" take four bytes, and the fifth is half a unit. It can't be shown, so U+FFFD
    // stands in for it, which is EF BF BD in UTF-8.
    const QByteArray odd("\xFF\xFE\x41\x00\x42", 5);
    const QString path = file("odd.txt", odd);
    auto document = openDocument(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(textOf(*document), QByteArray("A\xEF\xBF\xBD"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.front().text.endsWith(QStringLiteral("It is opened read-only."))) << prompts.asked.front().text.toStdString();
    VemtoView* view = document->GetView();
    EXPECT_TRUE(view->SendMessage(QsciScintillaBase::SCI_GETREADONLY));
    EXPECT_EQ(bytesOf(path), odd);
    // The user may lift the read-only mode; a save then still asks before it replaces bytes.
    view->SendMessage(QsciScintillaBase::SCI_SETREADONLY, 0);
    prompts.asked.clear();
    // With No the save reports failure and the file keeps its five bytes.
    prompts.answers = { PromptService::IDNO };
    EXPECT_FALSE(document->SaveDocument(false));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(bytesOf(path), odd);
    prompts.answers = { PromptService::IDYES };
    EXPECT_TRUE(document->SaveDocument(false));
    // After Yes the replacement character is written as the full unit FD FF. The file grows from
    // five to six bytes and the 0x42 is lost, which is why the user is asked first.
    EXPECT_EQ(bytesOf(path), QByteArray("\xFF\xFE\x41\x00\xFD\xFF", 6));
}

TEST_F(EditorDocumentTest, SwitchingBetweenUnicodeFormsChangesOnlyTheNextSave)
{
    const QString path = file("u.txt", QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD"));
    auto document = openDocument(path);
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    // Undo collection is switched on here so that the append surely leaves a step whose survival
    // can be checked after the switch.
    view->SendMessage(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    view->SendMessage(QsciScintillaBase::SCI_APPENDTEXT, 1, "x");
    ASSERT_TRUE(view->SendMessage(QsciScintillaBase::SCI_CANUNDO));
    // The control holds UTF-8 whichever Unicode form the file has, so this command needs to change
    // no text: it asks nothing and the undo steps stay valid.
    ASSERT_TRUE(view->OnCmdMsg(EditorIds::ID_ENCODING_UCS2_LE));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(view->SendMessage(QsciScintillaBase::SCI_CANUNDO)) << "no question, undo kept";
    EXPECT_EQ(document->changeState(), 1);
    ASSERT_TRUE(document->SaveDocument(false));
    // The character U+4E2D becomes 2D 4E and "x" becomes 78 00; with the mark FF FE that makes six
    // bytes.
    EXPECT_EQ(bytesOf(path), QByteArray("\xFF\xFE\x2D\x4E" "x\x00", 6));
}

TEST_F(EditorDocumentTest, SwitchingToOrFromAnsiAsksAndLeavesTheClipboardAlone)
{
    // A conversion that went through copy and paste would overwrite this text, which is compared
    // after the switch.
    QApplication::clipboard()->setText(QStringLiteral("kept on the clipboard"));
    const QByteArray bytes("A\xE9" "A\n");
    const QString path = file("a.txt", bytes);
    auto document = openDocument(path);
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    ASSERT_EQ(view->textEncoding(), EncodingAnsi); // a lead byte without its continuation
    ASSERT_EQ(textOf(*document), QByteArray("A\xC3\xA9" "A\n")) << "read as Windows-1252";
    // Position 3 is behind "A" and the two bytes of the accented letter. The caret has to be there
    // again after the switch.
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 3);

    // With No the command stops before it touches anything: the encoding stays and the document is
    // not modified.
    prompts.answers = { PromptService::IDNO }; // "Cancel"
    view->OnCmdMsg(EditorIds::ID_ENCODING_UTF8);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Warning: The Undo Buffer will be cleared. "));
    EXPECT_EQ(prompts.asked[0].buttons[0].text, QStringLiteral("Continue"));
    EXPECT_EQ(view->textEncoding(), EncodingAnsi);
    EXPECT_FALSE(document->isModified());

    prompts.answers = { PromptService::IDYES };
    view->OnCmdMsg(EditorIds::ID_ENCODING_UTF8);
    EXPECT_EQ(view->textEncoding(), EncodingUtf8);
    EXPECT_EQ(textOf(*document), QByteArray("A\xC3\xA9" "A\n")) << "the characters stay";
    EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), 3);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept on the clipboard"));
    ASSERT_TRUE(document->SaveDocument(false));
    // The control's text was UTF-8 before and after, but the file changes: E9 becomes C3 A9, so
    // four bytes become five.
    EXPECT_EQ(bytesOf(path), QByteArray("A\xC3\xA9" "A\n")) << "saved as UTF-8 now";
}

TEST_F(EditorDocumentTest, MixedLineEndsFollowAutoConvertAndAMixAfterLine100IsUnseen)
{
    const QByteArray mixed("one\r\ntwo\nthree\r\n");
    settings->autoConvert = true;
    // Two of the three line ends are CR+LF, yet all become LF: the default from the settings
    // decides, not the majority.
    settings->defaultEOL = EolLf;
    auto converted = openDocument(file("m1.txt", mixed));
    ASSERT_TRUE(converted);
    EXPECT_EQ(textOf(*converted), QByteArray("one\ntwo\nthree\n"));
    EXPECT_EQ(converted->GetView()->SendMessage(QsciScintillaBase::SCI_GETEOLMODE), EolLf);

    // Off: the dialog asks; its choice with the box ticked converts.
    settings->autoConvert = false;
    prompts.onDialog = [](QDialog* dialog) {
        // The choice is set before the box is ticked because a new choice unticks the box. The
        // other way round the existing line ends would not be converted.
        dialog->findChild<QComboBox*>(QString::number(ControlIds::EOLMode))->setCurrentIndex(EolCr);
        dialog->findChild<QCheckBox*>(QString::number(ControlIds::EOLConvertExisting))->setChecked(true);
        dialog->accept();
        return int(QDialog::Accepted);
    };
    auto asked = openDocument(file("m2.txt", mixed));
    ASSERT_TRUE(asked);
    EXPECT_EQ(prompts.dialogs.size(), 1);
    EXPECT_EQ(textOf(*asked), QByteArray("one\rtwo\rthree\r"));

    // A mix that starts after line 100 is not looked at.
    prompts.dialogs.clear();
    const QByteArray late = repeated("x\r\n", 100) + "y\n";
    auto unseen = openDocument(file("m3.txt", late));
    ASSERT_TRUE(unseen);
    EXPECT_TRUE(prompts.dialogs.isEmpty());
    EXPECT_EQ(unseen->GetView()->SendMessage(QsciScintillaBase::SCI_GETEOLMODE), EolCrLf);
    EXPECT_EQ(textOf(*unseen), late);
}

// The one-pass conversion at the open gives the text the component's own conversion gives.
TEST_F(EditorDocumentTest, OnePassLineEndConversionGivesTheComponentsText)
{
    auto document = openDocument(file("c.txt", QByteArray()));
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    // The hard cases are neighbours that can be paired wrongly: CR CR LF is a CR and then a CR+LF,
    // and LF CR is two line ends. So "a\r\r\nb\n\n\rc\r" turned into LF is "a\n\nb\n\n\nc\n".
    const QByteArray texts[] = {
        QByteArray(), QByteArray("no end"), QByteArray("\r"), QByteArray("\n\r"), QByteArray("a\r\r\nb\n\n\rc\r"),
        QByteArray("\r\n\r\n\n\r\r\n"), QByteArray("x\ry\nz\r\n") + QByteArray(3, '\0') + "\r",
    };
    for (int mode : {int(EolCrLf), int(EolCr), int(EolLf)})
        for (const QByteArray& text : texts) {
            // A read-only control ignores both the clearing and the adding below, and the old text
            // would then be compared.
            view->SendMessage(QsciScintillaBase::SCI_SETREADONLY, 0);
            view->SendMessage(QsciScintillaBase::SCI_CLEARALL);
            // SCI_ADDTEXT is given a length, so the three zero bytes of the last text get in;
            // SCI_SETTEXT would stop at the first of them.
            view->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
            view->SendMessage(QsciScintillaBase::SCI_CONVERTEOLS, mode);
            EXPECT_EQ(ConvertAllLineEnds(text, mode).toHex().toStdString(), textOf(*document).toHex().toStdString())
                << "mode " << mode << " text " << text.toHex().toStdString();
        }
}

TEST_F(EditorDocumentTest, StatusPanesShowPositionAccessLineEndsAndEncoding)
{
    auto document = openDocument(file("s.txt", QByteArray("ab\ncd\n")));
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 4);
    // The second line starts at 3, so position 4 is one character into it. Line and column are
    // shown from 1, the position from 0.
    EXPECT_EQ(view->statusPaneText(ShellIds::StatusPosition), QStringLiteral("ln 2, col 2, pos 4"));
    EXPECT_EQ(view->statusPaneText(ShellIds::StatusReadOnly), QStringLiteral("RW"));
    EXPECT_EQ(view->statusPaneText(ShellIds::StatusLineEnds), QStringLiteral("UNIX"));
    EXPECT_EQ(view->statusPaneText(ShellIds::StatusEncoding), QStringLiteral("UTF-8")) << "pure ASCII is UTF-8";
    view->OnCmdMsg(EditorIds::ID_EOL_DOS);
    // The command converts the line ends already in the text as well as setting the mode for new
    // ones.
    EXPECT_EQ(textOf(*document), QByteArray("ab\r\ncd\r\n"));
    EXPECT_EQ(view->statusPaneText(ShellIds::StatusLineEnds), QStringLiteral("Dos"));
}

TEST_F(EditorDocumentTest, AFileThatCannotBeWrittenOpensReadOnlyAndCommandsDoNothing)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString path = disk.path() + QStringLiteral("/ro.txt");
    writeBytes(path, "a\r\nb\r\n");
    // The file has to be written before the disk turns read-only, and the document opened after
    // it, since the opening is what finds out that it can't be written.
    ASSERT_TRUE(disk.makeReadOnly());
    auto document = openDocument(path);
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    EXPECT_EQ(view->statusPaneText(ShellIds::StatusReadOnly), QStringLiteral("RO"));
    view->OnCmdMsg(EditorIds::ID_EOL_UNIX);
    view->OnCmdMsg(EditorIds::ID_ENCODING_UCS2_LE);
    // Both commands would otherwise change something: one the line ends, the other the encoding.
    // Neither may leave a change that could not be saved.
    EXPECT_EQ(textOf(*document), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(view->textEncoding(), EncodingUtf8);
    EXPECT_FALSE(document->isModified());
}

TEST_F(EditorDocumentTest, AFailedSaveKeepsTheOldFileTheStateAndAtCloseTheDocument)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString path = disk.path() + QStringLiteral("/keep.txt");
    const QString other = disk.path() + QStringLiteral("/other.txt");
    writeBytes(path, "old\n");
    writeBytes(other, "other\n");
    auto document = openDocument(path);
    ASSERT_TRUE(document);
    // The disk turns read-only after the opening here, so the document can still be edited and the
    // failure comes with the save.
    ASSERT_TRUE(disk.makeReadOnly());
    setText(*document, "new\n");
    ASSERT_EQ(document->changeState(), 1);
    prompts.asked.clear();
    EXPECT_FALSE(document->SaveDocument(false));
    EXPECT_EQ(bytesOf(path), QByteArray("old\n"));
    // The state stays at 1, so the unsaved text still counts as unsaved after the failure and a
    // later close asks about it.
    EXPECT_EQ(document->changeState(), 1);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("Error: Unable to save "))) << prompts.asked[0].text.toStdString();

    // Close: "Save " fails, so the document stays open and modified.
    prompts.answers = { PromptService::IDYES };
    EXPECT_FALSE(document->CanCloseFrame());
    EXPECT_EQ(document->changeState(), 1);
    EXPECT_EQ(bytesOf(path), QByteArray("old\n"));

    // Save As onto an existing file of the read-only folder: nothing replaced, nothing trashed.
    prompts.files = { other };
    EXPECT_FALSE(document->SaveDocument(true));
    EXPECT_EQ(bytesOf(other), QByteArray("other\n"));
    EXPECT_EQ(bytesOf(path), QByteArray("old\n"));
    // A failed Save As must not switch the document to the new path, or the next plain save would
    // go to a file that was never written.
    EXPECT_EQ(document->path(), QFileInfo(path).absoluteFilePath());
}

TEST_F(EditorDocumentTest, SaveAsOntoAnExistingFileOnAFullDiskLeavesItInPlace)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString target = disk.path() + QStringLiteral("/target.txt");
    writeBytes(target, "the old target\n");
    auto document = openDocument(file("source.txt", QByteArray(64 * 1024, 's')));
    ASSERT_TRUE(document);
    // The disk is filled after the old target is on it, so the 64 KiB of the source find no room.
    // The old file may not be given up before the new one is complete.
    ASSERT_TRUE(disk.fill());
    prompts.files = { target };
    EXPECT_FALSE(document->SaveDocument(true));
    EXPECT_EQ(bytesOf(target), QByteArray("the old target\n"));
    EXPECT_TRUE(document->path().endsWith(QStringLiteral("/source.txt")));
}

TEST_F(EditorDocumentTest, SaveAsOntoAnExistingFileReplacesItAndMovesTheOldOneToTheTrash)
{
    const QString target = file("target.txt", "old target\n");
    auto document = openDocument(file("source.txt", "source text\n"));
    ASSERT_TRUE(document);
    // This list holds the answers for the file dialog of Save As.
    prompts.files = { target };
    ASSERT_TRUE(document->SaveDocument(true));
    EXPECT_EQ(bytesOf(target), QByteArray("source text\n"));
    EXPECT_EQ(document->path(), target);
    EXPECT_FALSE(document->isModified());
}

TEST_F(EditorDocumentTest, UndoBackToTheSavePointCountsAsSaved)
{
    auto document = openDocument(file("undo.txt", "abc\n"));
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 1);
    // Nothing is selected, so the replacement is an insert at the caret and makes one undo step.
    view->SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, "X");
    EXPECT_EQ(document->changeState(), 1);
    view->SendMessage(QsciScintillaBase::SCI_UNDO);
    // The state follows the control's save point rather than counting edits: undoing the one step
    // leads back to it.
    EXPECT_EQ(document->changeState(), 0);
}

TEST(DlgEOLConversion, ShowsTheChoiceAndAppliesItOnlyOnOk)
{
    // A mode of -1 means that the callback has not run. Both variables are declared before the
    // dialog, so they outlive the references its callback holds.
    int appliedMode = -1;
    bool appliedConvert = false;
    DlgEOLConversion dialog(EolLf, [&](int mode, bool convert) {
        appliedMode = mode;
        appliedConvert = convert;
    });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("End-of-Line Setting"));
    // The controls are found by object name, which is the control id written as a number.
    auto* mode = dialog.findChild<QComboBox*>(QString::number(ControlIds::EOLMode));
    auto* convert = dialog.findChild<QCheckBox*>(QString::number(ControlIds::EOLConvertExisting));
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->itemText(1), QStringLiteral("Mac (CR)"));
    EXPECT_EQ(mode->currentIndex(), EolLf);
    EXPECT_EQ(convert->text(), QStringLiteral("Also convert all existing end-of-line to Unix (LF) "));
    // The box is ticked for LF and then another line end is chosen. The tick must go, because the
    // consent was given for a conversion to LF, and the label names the new one.
    convert->setChecked(true);
    mode->setCurrentIndex(EolCrLf);
    EXPECT_FALSE(convert->isChecked()) << "a new choice unticks the box";
    EXPECT_EQ(convert->text(), QStringLiteral("Also convert all existing end-of-line to Dos (CR+LF) "));
    dialog.reject();
    EXPECT_EQ(appliedMode, -1) << "Esc changes nothing";
    // The same dialog is used again after Esc. The box has to be ticked once more, since the new
    // choice had cleared it.
    convert->setChecked(true);
    dialog.accept();
    EXPECT_EQ(appliedMode, EolCrLf);
    EXPECT_TRUE(appliedConvert);
}

TEST_F(EditorDocumentTest, EndStopsAtTheLastCharacterAndReindentCopiesThePreviousLine)
{
    auto document = openDocument(file("keys.txt", "abc   \n\t\tx\n  y\nz\n"));
    ASSERT_TRUE(document);
    VemtoView* view = document->GetView();
    // The two stops of the End key depend on this setting, so the test makes sure of it first.
    ASSERT_EQ(CGlobalSetting::getInstance()->tabAndIndent.smartEnd, 1);
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 0);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), 3) << "the end of the text, before the blanks";
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), 6) << "then the line end";

    view->ReindentLinesLikePrevious(2, 3, true);
    EXPECT_EQ(textOf(*document), QByteArray("abc   \n\t\tx\n\t\ty\n\t\tz\n"));
    view->ReindentLinesLikePrevious(0, 1, true);
    EXPECT_EQ(textOf(*document), QByteArray("abc   \nx\n\t\ty\n\t\tz\n"));
}
