// The plain-text stand-in for the editors: a file it cannot hold as UTF-8 text is shown
// read-only and never written back.

#include "ShellTestSupport.h"

#include "shell/CPlainTextDoc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PlainTextDoc, DamagedFilesOpenReadOnlyAndAreNeverSaved)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"plain.txt", QByteArray("grüß\nzwei\n"), false},
        {"nul.txt", QByteArray("ab\0cd\n", 6), true},
        {"latin1.txt", QByteArray("gr\xfc\xdf\n"), true},
        {"cut.txt", QByteArray("end \xe2\x82"), true}, // a sequence cut short at the end
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        ScriptedPrompts prompts;
        CPlainTextDoc doc(nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << c.name;
        QWidget parent;
        doc.createView(&parent);
        EXPECT_EQ(doc.isReadOnly(), c.damaged) << c.name;
        EXPECT_EQ(doc.editor()->isReadOnly(), c.damaged) << c.name;
        ASSERT_EQ(prompts.asked.size(), c.damaged ? 1 : 0) << c.name;
        if (c.damaged)
            EXPECT_TRUE(prompts.asked.first().text.contains(QStringLiteral("opened read-only"))) << c.name;

        doc.editor()->append(QStringLiteral("more")); // the edit component refuses it when read-only
        EXPECT_EQ(doc.SaveDocument(false), !c.damaged) << c.name;
        if (c.damaged)
            EXPECT_EQ(readAll(path), c.bytes) << c.name << ": the file must stay as it was";
        else
            EXPECT_TRUE(readAll(path).startsWith(c.bytes)) << c.name;
    }
}

} // namespace
