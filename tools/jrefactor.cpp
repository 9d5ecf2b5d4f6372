// Runs a refactoring on a one-project workspace in the real Java editor (offscreen), prints
// its preview, and applies or undoes it:
//   jrefactor [--jdk HOME] [--cp PATHS] [--tab N] [--apply [--force]] [--uncheck N]...
//             [--backup-root DIR] COMMAND FILE...
// COMMAND: --rename F:L:C NEWNAME (the symbol at line L, column C of file F, both from 1, a
// tab jumping to the next multiple of --tab, default 4), or --undo (the newest record under
// the backup root; no FILE needed). The FILEs are the project's sources; the project's source
// folder is the package root of F. Output, one item per line, paths as given:
//   refactoring KIND NAME; error TEXT per possible error; message TEXT (exit 1) when the
//   refactoring or its dialog refuses; question TEXT for a question (line breaks as " | ");
//   item TEXT per root of the preview's change list and "  N L:C HTML" per change under it
//   (N counts every change from 1, for --uncheck); changes=N files=N created=N renamed=N ms=N;
//   with --apply: the question about possible errors (without --force nothing is written,
//   exit 1), else backup P -> B, wrote P, created P, renamed P -> Q, failed P: REASON, then
//   applied record=DIR files=N created=N renamed=N failed=N (exit 1 when failed > 0);
//   with --undo: restored P, deleted P, failed P: REASON, then undone record=DIR, or
//   message TEXT (exit 1).

#include "tools/JavaEditorRig.h"
#include "tools/ModelToolExit.h"

#include "analysis/SourceFileSet.h"

#include "analysis/IncTokenStreamImpl.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectPackageManager.h"
#include "refactor/ApplyReport.h"
#include "refactor/PreviewTree.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/Renamer.h"
#include "refactor/TextChange.h"
#include "refactor/ui/EditorOpenDocuments.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: jrefactor [--jdk HOME] [--cp PATHS] [--tab N] [--apply [--force]] [--uncheck N]... "
                         "[--backup-root DIR] (--rename F:L:C NEWNAME | --undo) FILE...\n");
    return 2;
}

void out(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

// Paths as the user gave them: a given file by its spelling, another file of a given file's
// folder by that folder's spelling.
class DisplayPaths
{
public:
    void add(const QString& given)
    {
        const QFileInfo info(given);
        files[info.absoluteFilePath()] = given;
        folders[info.absolutePath()] = QFileInfo(given).path();
    }
    QString operator()(const QString& path) const
    {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (auto it = files.find(absolute); it != files.end())
            return it->second;
        const QFileInfo info(absolute);
        if (auto it = folders.find(info.absolutePath()); it != folders.end())
            return it->second == QLatin1String(".") ? info.fileName() : it->second + QLatin1Char('/') + info.fileName();
        return path;
    }
    // Every path of a text that the display knows, as given.
    QString text(QString text) const
    {
        for (const auto& [absolute, given] : files)
            text.replace(absolute, given);
        return text;
    }

private:
    std::map<QString, QString> files;
    std::map<QString, QString> folders;
};

QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1String(" | "));
}

class ToolPrompts : public RefactorPrompts
{
public:
    explicit ToolPrompts(bool forced) : force(forced) {}
    void message(const QString& text) override
    {
        out(QStringLiteral("message ") + oneLine(text));
        refused = true;
    }
    // The constructor question: the place given is the one to rename.
    bool askYesNo(const QString& text, const QString&, const QString&) override
    {
        out(QStringLiteral("question ") + oneLine(text));
        return true;
    }
    bool askOkCancel(const QString& text) override
    {
        if (force)
            return true;
        out(QStringLiteral("question ") + oneLine(text));
        return false;
    }
    bool refused = false;

private:
    bool force;
};

class ToolEditor : public RefactorEditorContext
{
public:
    bool checkDocumentInProject() override { return true; }
    PackageManager* activeScope() override { return scope; }
    LSymbolRef symbolAtCaret() override { return symbol; }
    bool waitForBackgroundParsing() override { return true; }
    int tabWidth() override { return tab; }

    PackageManager* scope = nullptr;
    LSymbolRef symbol;
    int tab = 4;
};

class ToolDialogs : public RefactorStrategyDialogs
{
public:
    ToolDialogs(ToolPrompts& prompts, QString name, int tabWidth) : prompts(prompts), newName(std::move(name)), tab(tabWidth) {}
    void runRenameDialog(Renamer& renamer) override
    {
        if (!Renamer::acceptsName(newName, renamer.currentName()))
            prompts.message(QStringLiteral("The new name is empty or the current name."));
        else if (!Renamer::isValidName(newName))
            prompts.message(QStringLiteral("Invalid name."));
        else
            operation = renamer.createOperation(newName, tab);
    }
    std::unique_ptr<RefactorOperation> operation;

private:
    ToolPrompts& prompts;
    QString newName;
    int tab;
};

// The package root of a Java file: its folder less one level per component of its package.
QString packageRoot(const QString& path)
{
    QFile f(path);
    QString folder = QFileInfo(path).absolutePath();
    if (!f.open(QIODevice::ReadOnly))
        return folder;
    static const QRegularExpression package(QStringLiteral("^\\s*package\\s+([\\w.]+)\\s*;"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = package.match(QString::fromUtf8(f.readAll()));
    if (m.hasMatch())
        for (int i = 0; i < m.captured(1).count(QLatin1Char('.')) + 1; ++i)
            folder = QFileInfo(folder).absolutePath();
    return folder;
}

int printReport(const ApplyReport& report, const DisplayPaths& display)
{
    for (const ApplyEvent& e : report.events()) {
        const QString p = display(e.path);
        switch (e.kind) {
        case ApplyEvent::Backup:
            out(QStringLiteral("backup %1 -> %2").arg(p, e.detail));
            break;
        case ApplyEvent::Wrote:
            out(QStringLiteral("wrote ") + p);
            break;
        case ApplyEvent::Created:
            out(QStringLiteral("created ") + p);
            break;
        case ApplyEvent::Renamed:
            out(QStringLiteral("renamed %1 -> %2").arg(p, display(e.detail)));
            break;
        case ApplyEvent::Failed:
            out(QStringLiteral("failed %1: %2").arg(p, e.detail));
            break;
        case ApplyEvent::Restored:
            out(QStringLiteral("restored ") + p);
            break;
        case ApplyEvent::Deleted:
            out(QStringLiteral("deleted ") + p);
            break;
        }
    }
    return report.count(ApplyEvent::Failed);
}

int undo(const QString& backupRoot, const QStringList& files)
{
    DisplayPaths display;
    for (const QString& f : files)
        display.add(f);
    ToolPrompts prompts(false);
    RefactorUndoList list(OpenDocuments::none(), prompts, backupRoot);
    if (!list.loadFromDisk()) {
        out(QStringLiteral("message No refactoring to undo."));
        return 1;
    }
    const QString folder = list.newest()->folder;
    ApplyReport report;
    const RefactorUndoList::UndoResult result = list.undoLast(report);
    printReport(report, display);
    if (result != RefactorUndoList::UndoResult::Undone)
        return 1;
    out(QStringLiteral("undone record=") + folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString jdk;
    QString classPath;
    QString backupRoot;
    int tab = 4;
    bool apply = false;
    bool force = false;
    bool undoing = false;
    QString place;
    QString newName;
    std::vector<int> unchecked;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const auto value = [&args]() { return args.isEmpty() ? QString() : args.takeFirst(); };
        if (option == QLatin1String("--jdk"))
            jdk = value();
        else if (option == QLatin1String("--cp"))
            classPath = value();
        else if (option == QLatin1String("--tab"))
            tab = value().toInt();
        else if (option == QLatin1String("--apply"))
            apply = true;
        else if (option == QLatin1String("--force"))
            force = true;
        else if (option == QLatin1String("--uncheck"))
            unchecked.push_back(value().toInt());
        else if (option == QLatin1String("--backup-root"))
            backupRoot = value();
        else if (option == QLatin1String("--undo"))
            undoing = true;
        else if (option == QLatin1String("--rename")) {
            place = value();
            newName = value();
        } else
            return usage();
    }
    if (undoing)
        return undo(backupRoot, args);
    const QStringList at = place.split(QLatin1Char(':'));
    if (place.isEmpty() || at.size() < 3 || args.isEmpty() || tab <= 0)
        return usage();
    const QString target = at.mid(0, at.size() - 2).join(QLatin1Char(':'));
    const int line = at.at(at.size() - 2).toInt();
    const int column = at.last().toInt();
    DisplayPaths display;
    for (const QString& name : args) {
        if (!QFileInfo(name).isFile()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            return 1;
        }
        display.add(name);
    }
    if (!QFileInfo(target).isFile()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(target));
        return 1;
    }
    if (jdk.isEmpty())
        jdk = SourceFileSet::defaultJdkHome();
    if (!JavaEditorRig::bootJdk(QDir::cleanPath(jdk))) {
        std::fprintf(stderr, "cannot load the JDK at %s\n", qPrintable(jdk));
        return 1;
    }
    CGlobalSetting::getInstance()->tabAndIndent.tabWidth = tab;
    IncTokenStreamImpl::setTraceSink({});
    const QString folder = packageRoot(target);
    int status = 0;
    {
        JavaEditorRig rig(folder, folder);
        if (!classPath.isEmpty()) {
            rig.project->packageManager()->setClassPath(ProjectPackageManager::LibraryPaths, classPath.split(QLatin1Char(':')));
            rig.project->packageManager()->refreshClassPath();
            for (const auto& source : rig.project->sourceFolders())
                source->processFiles(AdmFolder::ParseFiles, true, true, nullptr);
        }
        std::unique_ptr<CJavaEditorDoc> document = rig.openJava(QFileInfo(target).absoluteFilePath());
        if (!document) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(target));
            return 1;
        }
        CJavaEditorView* view = JavaEditorRig::view(*document);
        if (!rig.settle(*view))
            std::fprintf(stderr, "%s: the editor did not settle\n", qPrintable(target));
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1));

        ToolPrompts prompts(force);
        ToolEditor editor;
        auto* binding = dynamic_cast<AdmPackageManagerBinding*>(rig.project->packageManager());
        editor.scope = binding ? &binding->codeModel() : nullptr;
        editor.symbol = view->ResolveSymbolAtCaret();
        editor.tab = tab;
        ToolDialogs dialogs(prompts, newName, tab);
        out(QStringLiteral("refactoring %1 %2").arg(RefactorStrategy::Rename).arg(RefactorStrategy::kindName(RefactorStrategy::Rename)));
        QElapsedTimer timer;
        timer.start();
        {
            auto renamer = std::make_shared<Renamer>(RefactorRoles{&prompts, &editor, &dialogs});
            renamer->run();
        }
        std::unique_ptr<RefactorOperation> operation = std::move(dialogs.operation);
        if (prompts.refused || !operation) {
            rig.close(document);
            finishModelTool(1);
        }
        for (const QString& e : operation->errorMessages)
            out(QStringLiteral("error ") + e);
        const std::vector<PreviewItem> tree = buildPreviewTree(operation->changeSet);
        const qint64 ms = timer.elapsed();
        int number = 0;
        for (const PreviewItem& root : tree) {
            out(QStringLiteral("item ") + display.text(root.text));
            for (const PreviewItem& child : root.children) {
                ++number;
                if (std::find(unchecked.begin(), unchecked.end(), number) != unchecked.end())
                    child.change->enabled = false;
                out(QStringLiteral("  %1 %2").arg(number).arg(child.text));
            }
        }
        const ChangeCounts counts = countChanges(operation->changeSet);
        out(QStringLiteral("changes=%1 files=%2 created=%3 renamed=%4 ms=%5")
                .arg(counts.changes)
                .arg(counts.files)
                .arg(counts.created)
                .arg(counts.renamed)
                .arg(ms));
        if (apply) {
            EditorOpenDocuments documents(
                [&document](const QString& path) -> CGenericEditorView* {
                    return document && document->path() == path ? JavaEditorRig::view(*document) : nullptr;
                },
                [&document](CGenericEditorView*) { document->OnOpenDocument(document->path()); },
                [&rig, &document](CGenericEditorView*) { rig.close(document); }, tab);
            RefactorUndoList list(documents, prompts, backupRoot);
            ApplyReport report;
            const RefactorUndoList::ApplyResult result = list.apply(*operation, RefactorStrategy::Rename, report);
            const int failed = printReport(report, display);
            if (result == RefactorUndoList::ApplyResult::Applied)
                out(QStringLiteral("applied record=%1 files=%2 created=%3 renamed=%4 failed=%5")
                        .arg(list.newest()->folder)
                        .arg(report.count(ApplyEvent::Wrote))
                        .arg(report.count(ApplyEvent::Created))
                        .arg(report.count(ApplyEvent::Renamed))
                        .arg(failed));
            status = result == RefactorUndoList::ApplyResult::Applied && failed == 0 ? 0 : 1;
        }
        operation.reset();
        rig.close(document);
    }
    finishModelTool(status);
}
