// The checks over real code: javaparse --check over the files of this JDK's lib/src.zip
// (java.base's java packages, java.desktop, java.xml and a few smaller modules) that javac accepts at --release 7, next to javac's compile time
// of the same files. Reports files, errors, "undeclared identifier" errors (all, and those in
// files without syntax errors, which use nothing newer than Java 5), the check's wall time
// and peak resident memory, and javac's wall time.
//
// The files javac rejects are found by compiling all and dropping every file it names in an
// error, until a compile is clean; that last compile is the one timed. The check's output is
// kept in the work folder (srccheck/check.txt below the system's temporary folder) for study.

#include "bench/MeasuredRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <minizip/unzip.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const JdkHome = "/usr/lib/jvm/java-17-openjdk-amd64";
const QStringList Prefixes = {QStringLiteral("java.base/java/"), QStringLiteral("java.desktop/"),    QStringLiteral("java.sql/"),
                               QStringLiteral("java.logging/"),   QStringLiteral("java.management/"), QStringLiteral("java.naming/"),
                               QStringLiteral("java.prefs/"),     QStringLiteral("java.rmi/"),        QStringLiteral("java.xml/")};

QString workFolder()
{
    return QDir::tempPath() + QStringLiteral("/srccheck");
}

// Extracts the chosen modules' .java files below root/src (module folder left out).
QStringList extractSources(const QString& root)
{
    QStringList files;
    unzFile zip = unzOpen64((QString::fromLatin1(JdkHome) + QStringLiteral("/lib/src.zip")).toUtf8().constData());
    if (!zip)
        return files;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        const QString entry = QString::fromUtf8(name);
        if (!entry.endsWith(QLatin1String(".java")) || entry.endsWith(QLatin1String("module-info.java")))
            continue;
        bool wanted = false;
        for (const QString& prefix : Prefixes)
            wanted = wanted || entry.startsWith(prefix);
        if (!wanted)
            continue;
        const QString path = root + QStringLiteral("/src/") + entry.section(QLatin1Char('/'), 1);
        QDir().mkpath(QFileInfo(path).path());
        QByteArray bytes(qsizetype(info.uncompressed_size), '\0');
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            continue;
        const int read = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(zip);
        QFile out(path);
        if (read == int(bytes.size()) && out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
            files << path;
        }
    }
    unzClose(zip);
    files.sort();
    return files;
}

bool writeList(const QString& path, const QStringList& files)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
    return true;
}

// javac --release 7 over the list; the files it names in errors, and its wall time.
QSet<QString> javacRejects(const QString& root, const QStringList& files, double* seconds)
{
    const QString list = root + QStringLiteral("/javac-files.txt");
    writeList(list, files);
    QDir(root + QStringLiteral("/classes")).removeRecursively();
    QProcess javac;
    javac.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    javac.start(QString::fromLatin1(JdkHome) + QStringLiteral("/bin/javac"),
                {QStringLiteral("--release"), QStringLiteral("7"), QStringLiteral("-nowarn"), QStringLiteral("-proc:none"),
                 QStringLiteral("-implicit:none"), QStringLiteral("-Xmaxerrs"), QStringLiteral("100000"), QStringLiteral("-J-Xmx2g"),
                 QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-d"), root + QStringLiteral("/classes"),
                 QLatin1Char('@') + list});
    javac.waitForFinished(-1);
    *seconds = double(timer.nsecsElapsed()) / 1e9;
    QSet<QString> rejected;
    static const QRegularExpression error(QStringLiteral("^(/\\S+\\.java):\\d+: error:"), QRegularExpression::MultilineOption);
    const QString output = QString::fromUtf8(javac.readAll());
    for (auto it = error.globalMatch(output); it.hasNext();)
        rejected.insert(it.next().captured(1));
    if (rejected.isEmpty() && javac.exitCode() != 0)
        rejected.insert(QString()); // failed without naming a file: no selection
    return rejected;
}

struct Selection
{
    QStringList files;
    double javacSeconds = 0;
    bool ok = false;
};

const Selection& selection()
{
    static const Selection s = [] {
        Selection result;
        const QString root = workFolder();
        QDir(root).removeRecursively();
        QStringList files = extractSources(root);
        // java.xml alone needs 9 rounds: each file dropped takes the files using it along.
        for (int round = 0; round < 16 && !files.isEmpty(); ++round) {
            const QSet<QString> rejected = javacRejects(root, files, &result.javacSeconds);
            if (rejected.isEmpty()) {
                result.ok = true;
                break;
            }
            if (rejected.contains(QString()))
                break;
            QStringList kept;
            for (const QString& f : files)
                if (!rejected.contains(f))
                    kept << f;
            files = kept;
        }
        result.files = files;
        return result;
    }();
    return s;
}


void BM_CheckSrcZip(benchmark::State& state)
{
    const Selection& chosen = selection();
    if (!chosen.ok || chosen.files.isEmpty()) {
        state.SkipWithError("no javac-clean selection of src.zip");
        return;
    }
    const QString list = workFolder() + QStringLiteral("/check-files.txt");
    writeList(list, chosen.files);
    const QString output = workFolder() + QStringLiteral("/check.txt");
    double seconds = 0, peak = 0;
    for (auto _ : state) {
        if (!runMeasured({QUENDRAIL_BIN_DIR "/javaparse", "--check", "--jdk", JdkHome, "@" + list.toStdString()}, output, &seconds, &peak)) {
            state.SkipWithError("javaparse --check failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    QFile in(output);
    in.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A file with a syntax error uses syntax newer than Java 5 (javac accepted it).
    QSet<QString> newerSyntax;
    static const QRegularExpression syntax(QStringLiteral("^(.*\\.java):\\d+:\\d+: (unexpected|expecting)"));
    for (const QString& line : lines)
        if (auto m = syntax.match(line); m.hasMatch())
            newerSyntax.insert(m.captured(1));
    long long errors = 0, undeclared = 0, undeclaredJava5 = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("files=")))
            continue;
        ++errors;
        if (line.contains(QLatin1String(": undeclared identifier: "))) {
            ++undeclared;
            if (!newerSyntax.contains(line.section(QLatin1Char(':'), 0, 0)))
                ++undeclaredJava5;
        }
    }
    state.counters["files"] = double(chosen.files.size());
    state.counters["newer_syntax_files"] = double(newerSyntax.size());
    state.counters["errors"] = double(errors);
    state.counters["undeclared"] = double(undeclared);
    state.counters["undeclared_java5"] = double(undeclaredJava5);
    state.counters["check_s"] = seconds;
    state.counters["peak_rss_mb"] = peak;
    state.counters["javac_s"] = chosen.javacSeconds;
}
BENCHMARK(BM_CheckSrcZip)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
