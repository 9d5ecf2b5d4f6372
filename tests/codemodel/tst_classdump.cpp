// The dump tool: --scan counts every class of the archives and names the failures; a
// single class prints its model.

#include "ClassFileBuilder.h"
#include "JavaTools.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

QString classdump()
{
    // The macro must expand to a string literal, because it is joined to the path at compile time.
    return QStringLiteral(QUENDRAIL_BIN_DIR "/classdump");
}

// Returns standard output only, so a message the tool writes to standard error is not seen by the
// tests. The limit of two minutes is in milliseconds.
QString run(const QStringList& arguments, int* exitCode = nullptr)
{
    TestProcess process;
    process.start(classdump(), arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns void because ASSERT_EQ needs that; a failure leaves this function only, and the calling
// test runs on.
void addEntry(zipFile zf, const char* name, const std::vector<uint8_t>& data)
{
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION), ZIP_OK);
    zipWriteInFileInZip(zf, data.data(), unsigned(data.size()));
    zipCloseFileInZip(zf);
}

TEST(ClassDump, ScanCountsClassesAndNamesFailures)
{
    // The tool is a separate program, so a build without it skips the test instead of failing it.
    if (!QFile::exists(classdump()))
        GTEST_SKIP() << "classdump is not built";
    QTemporaryDir dir;
    const QString jar = dir.path() + QStringLiteral("/mixed.jar");
    ClassFileBuilder good;
    good.thisClass = good.classRef("ok/Good");
    good.methods.push_back(good.member(1, "<init>", "()V"));
    std::vector<uint8_t> broken = good.build();
    // Half the file keeps a valid start, so the reader accepts the magic number and then runs out
    // of data.
    broken.resize(broken.size() / 2);
    zipFile zf = zipOpen(jar.toUtf8().constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zf);
    addEntry(zf, "ok/Good.class", good.build());
    addEntry(zf, "bad/Broken.class", broken);
    // Damaged as well, yet the scan must report one failure and two classes: module-info.class is
    // neither counted nor read as a class.
    addEntry(zf, "module-info.class", broken);
    addEntry(zf, "readme.txt", {'h', 'i'});
    // Closing writes the zip's central directory, so it has to happen before the tool opens the
    // file.
    zipClose(zf, nullptr);

    int exitCode = 0;
    const QStringList lines = run({QStringLiteral("--scan"), jar}, &exitCode).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the start is compared, because the time after "ms=" differs from run to run.
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("classes=2 failed=1 ms="))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("bad/Broken.class: Unexpected end of class file data"));
    EXPECT_NE(exitCode, 0);

    const QString dump = run({jar, QStringLiteral("ok/Good.class")});
    // The builder's default flags 0x0021 are printed as 0x0001, without the super bit, and its
    // superclass index of zero as java/lang/Object.
    EXPECT_EQ(dump, QStringLiteral("class ok/Good\nflags 0x0001 [public]\nsuper java/lang/Object\nmethod 0x0001 <init> ()V [public]\n"));
}

// Method flags 0x0040 and 0x0080 are the compiler's bridge and varargs marks, a bridge is
// synthetic, and a nested class keeps the '$' of its class-file name.
TEST(ClassDump, MethodMarksAndNestedNames)
{
    if (!QFile::exists(classdump()))
        GTEST_SKIP() << "classdump is not built";
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/Outer.java");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("package b;\n"
               "public class Outer {\n"
               "    public static class Inner implements Comparable<Inner> {\n"
               "        public int compareTo(Inner o) { return 0; }\n"
               "        public void all(String... names) {}\n"
               "        volatile int seen;\n"
               "        transient int kept;\n"
               "    }\n"
               "}\n");
    file.close();
    QString messages;
    ASSERT_TRUE(javatools::compile({source}, dir.path() + QStringLiteral("/classes"), &messages)) << messages.toStdString();

    // The compiler puts the file below classes/b because the source declares package b.
    const QStringList lines = run({dir.path() + QStringLiteral("/classes/b/Outer$Inner.class")}).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("class b/Outer$Inner"))) << lines.join(QLatin1Char('\n')).toStdString();
    // Comparable<Inner> erases to compareTo(Object), so the compiler adds a bridge that calls the
    // typed method. Its synthetic bit is not part of the printed number but follows as a word.
    EXPECT_TRUE(lines.contains(QStringLiteral("method 0x0041 compareTo (Ljava/lang/Object;)I [public bridge] synthetic")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // In a descriptor the nested name is printed with '/' where the class line above keeps the
    // '$'.
    EXPECT_TRUE(lines.contains(QStringLiteral("method 0x0001 compareTo (Lb/Outer/Inner;)I [public]")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("method 0x0081 all ([Ljava/lang/String;)V [public varargs]")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // On a field the bits 0x0040 and 0x0080 mean volatile and transient, so the tool must choose
    // the word by the kind of member.
    EXPECT_TRUE(lines.contains(QStringLiteral("field 0x0040 seen I [volatile]"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("field 0x0080 kept I [transient]"))) << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
