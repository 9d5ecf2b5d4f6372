// Every XML reader of the program over texts that nest 300 and 100,000 levels deep behind a
// document type with an internal subset, a processing instruction, a comment, a CDATA section
// and attribute values holding '>': each refusal (the guard, the file loads, the settings with
// their set-aside, the workspace, project and state files) and the tools that read such files
// (optionsdump, profiles, projtree, webrun; a process each). Every one is to take under 1 s.
#include "foundation/XmlDocument.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "tests/support/TrickyXml.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace {

// Creates the missing folders and replaces the old content. A file that cannot be opened is left
// as it was, without a report.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Both tables are built on the first call and kept until the process ends, so the references
// handed out stay valid. A root other than "settings" gets the project table.
const QList<TrickyXml>& table(const QByteArray& root)
{
    static const QList<TrickyXml> settings = trickyXmlTable("settings", "version=\"030001\"");
    static const QList<TrickyXml> project = trickyXmlTable("project", "version=\"030001\"");
    return root == "settings" ? settings : project;
}

// The values travel as benchmark arguments and index ReaderNames, so both must keep the same
// order; Text and State bound the loop in readerArguments.
enum Reader { Text, File, Settings, Workspace, Project, State };
const char* const ReaderNames[] = {"text", "file", "settings", "workspace", "project", "state"};

void BM_Reader(benchmark::State& state)
{
    const Reader reader = Reader(state.range(0));
    const TrickyXml& c = table(reader == Settings ? "settings" : "project").at(int(state.range(1)));
    state.SetLabel((QLatin1String(ReaderNames[reader]) + QStringLiteral(": ") + c.name).toStdString());
    QTemporaryDir dir;
    const QString path = dir.path() + (reader == Workspace ? QStringLiteral("/ws.cws")
                                       : reader == Project ? QStringLiteral("/p.cpj")
                                       : reader == State   ? QStringLiteral("/ws.cwi")
                                                           : QStringLiteral("/settings.xml"));
    // Points the global settings into the temporary folder for every reader, so that the user's
    // own file is not touched.
    CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
    bool refused = true;
    for (auto _ : state) {
        state.PauseTiming();
        writeBytes(path, c.bytes);
        // The state file is loaded after its workspace, so a well-formed ws.cws must lie beside
        // the tricky ws.cwi.
        if (reader == State)
            writeBytes(dir.path() + QStringLiteral("/ws.cws"), "<project version=\"030001\"><target name=\"workspace\"/></project>");
        // The State case takes the backup file as its sign of refusal; one left by the previous
        // iteration would count as a refusal that did not happen.
        QFile::remove(path + QStringLiteral(".bak"));
        state.ResumeTiming();
        switch (reader) {
        case Text: {
            TiXmlDocument document;
            // The reader's call stands left of &&, so it still runs after an earlier iteration has
            // made refused false. One accepted text keeps it false to the end.
            refused = !ParseXmlText(document, c.bytes) && refused;
            break;
        }
        case File: {
            TiXmlDocument document;
            refused = !LoadXmlFile(document, path) && refused;
            break;
        }
        case Settings:
            // The settings are a single shared instance; dropping it makes the load start afresh.
            // Refusal shows in a backup path that is no longer empty.
            CGlobalSetting::removeInstance();
            CGlobalSetting::getInstance()->loadSettings();
            refused = !CGlobalSetting::getInstance()->lastBackupPath().isEmpty() && refused;
            break;
        case Workspace: {
            AdmWorkspace workspace;
            workspace.setWorkspacePath(path);
            refused = !workspace.loadWorkspaceFile() && refused;
            break;
        }
        case Project:
            refused = !openProjectFile(path) && refused;
            break;
        case State: {
            AdmWorkspace workspace;
            workspace.setWorkspacePath(dir.path() + QStringLiteral("/ws.cws"));
            workspace.loadWorkspaceFile();
            workspace.loadWorkspaceState();
            refused = QFileInfo::exists(path + QStringLiteral(".bak")) && refused;
            break;
        }
        }
    }
    // The shared instance and its path must not outlive the temporary folder, which goes when this
    // function returns.
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(QString());
    if (!refused)
        state.SkipWithError("a reader took the text");
}

void readerArguments(benchmark::internal::Benchmark* b)
{
    // Six readers by ten texts make 60 cases. The second argument goes to at() on the table, so
    // the table needs at least ten entries.
    for (int reader = Text; reader <= State; ++reader)
        for (int i = 0; i < 10; ++i)
            b->Args({reader, i});
}
BENCHMARK(BM_Reader)->Apply(readerArguments)->Unit(benchmark::kMillisecond)->Iterations(3);

// A tool run over a settings file, workspace or project file of the table, to its end.
enum Tool { OptionsDump, Profiles, ProjTree, WebRun };
// These are also the file names of the programs started from the binary folder, in the order of
// the Tool values.
const char* const ToolNames[] = {"optionsdump", "profiles", "projtree", "webrun"};

void BM_Tool(benchmark::State& state)
{
    const Tool tool = Tool(state.range(0));
    // Only projtree is given a workspace file, whose root is "project"; the other three get a
    // settings file, so the root of the text follows the tool.
    const bool settingsFile = tool != ProjTree;
    const TrickyXml& c = table(settingsFile ? "settings" : "project").at(int(state.range(1)));
    state.SetLabel((QLatin1String(ToolNames[tool]) + QStringLiteral(": ") + c.name).toStdString());
    QTemporaryDir home;
    const QString file = home.path() + (settingsFile ? QStringLiteral("/settings.xml") : QStringLiteral("/ws.cws"));
    QStringList args;
    switch (tool) {
    case OptionsDump: args = {file}; break;
    case Profiles: args = {QStringLiteral("--settings"), file, QStringLiteral("servers"), QStringLiteral("close")}; break;
    case ProjTree: args = {file}; break;
    case WebRun: args = {QStringLiteral("run"), home.path() + QStringLiteral("/web.cpj"), QStringLiteral("--settings"), file}; break;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child process gets its own configuration folder, away from the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    bool failedCleanly = true;
    for (auto _ : state) {
        writeBytes(file, c.bytes);
        QFile::remove(file + QStringLiteral(".bak"));
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/") + QLatin1String(ToolNames[tool]), args);
        process.waitForFinished(120000);
        // The work is done in another process, so its wall time, from start to exit, is handed
        // over by hand. The wait ends after 120 seconds at the latest.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // A refusal is a normal exit with a code other than 0: code 1 passes, while code 0 or a
        // crash in any iteration fails the case.
        failedCleanly = process.exitStatus() == QProcess::NormalExit && process.exitCode() != 0 && failedCleanly;
    }
    if (!failedCleanly)
        state.SkipWithError("the tool crashed or succeeded");
}

void toolArguments(benchmark::internal::Benchmark* b)
{
    // Four tools by ten texts make 40 cases, with the tool as range(0) and the text as range(1).
    for (int tool = OptionsDump; tool <= WebRun; ++tool)
        for (int i = 0; i < 10; ++i)
            b->Args({tool, i});
}
BENCHMARK(BM_Tool)->Apply(toolArguments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
