// An editor document saved onto a full file system: the save is refused, the old file stays
// whole and the message names the system's reason.
#include "ShellTestSupport.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/EditorHost.h"
#include "editors/VemtoView.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

TEST(DocumentSaveTest, SaveOnAFullDiskIsRefusedWithTheSystemsReason)
{
    SmallFileSystem disk;
    // Where the small file system cannot be mounted, the test is skipped and not failed.
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    ScriptedPrompts prompts;
    const QString path = disk.path() + QStringLiteral("/notes.txt");
    {
        // The block ends the QFile's life, so its text is written out before the document opens it
        // and the disk is filled.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old text");
    }
    CGenericEditorDoc document(nullptr, EditorHost::quiet());
    ASSERT_TRUE(document.OnOpenDocument(path));
    ASSERT_TRUE(disk.fill());
    // The second text, 5 bytes, is shorter than the 8 bytes in the file: even a save that would
    // fit in the old file's place must leave it whole.
    for (const QString& text : {QString(64 * 1024, QLatin1Char('n')), QStringLiteral("short")}) {
        document.GetView()->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, text.toUtf8().constData());
        prompts.asked.clear();
        EXPECT_FALSE(document.SaveDocument(false));
        EXPECT_EQ(SmallFileSystem::bytesOf(path), QByteArray("old text"));
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("No space left on device")))
            << prompts.asked[0].text.toStdString();
    }
}
