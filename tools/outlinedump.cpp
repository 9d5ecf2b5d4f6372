// outlinedump: prints the outline views offscreen, one node a line (two blanks per depth,
// the text, " [IMAGE]" with -1 for none):
//   outlinedump [--classified] [--public-only] [--no-static] [--no-fields] [--sort-source] [--jdk HOME] FILE.java
//       the class view filled from the parsed file with those options set;
//   outlinedump --ant BUILD.xml
//       the Ant view of the build file;
//   outlinedump --packages PROJECT.cpj [--runtime] [--jdk HOME]
//       the package view of the project (with --runtime its JDK node activated);
//   outlinedump --js FILE.js
//       the script outline, each line ending in " @LINE:COL" of its item's place;
//   outlinedump --tags FILE.html|FILE.jsp
//       the tag outline of the page, in the same form.

#include "foundation/RegularFile.h"
#include "assist/ui/PanAntView.h"
#include "tools/ToolPrompts.h"
#include "assist/ui/PanJsView.h"
#include "assist/ui/PanTagView.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanPackageView.h"
#include "assist/ui/OutlineTreeText.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SourceFileSet.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "tools/ModelToolExit.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SimplePackageOwner.h"
#include "project/AdmFile.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/CodeModelFactory.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsSource.h"
#include "webmodel/JspSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const usageText =
    "usage: outlinedump [--classified] [--public-only] [--no-static] [--no-fields] [--sort-source] [--jdk HOME] FILE.java\n"
    "       outlinedump --ant BUILD.xml\n"
    "       outlinedump --packages PROJECT.cpj [--runtime] [--jdk HOME]\n"
    "       outlinedump --js FILE.js\n"
    "       outlinedump --tags FILE.html|FILE.jsp\n";

bool loadJdk(QString jdk)
{
    if (jdk.isEmpty())
        jdk = SourceFileSet::defaultJdkHome();
    QString error;
    if (jdk.isEmpty() || !SourceFileSet::loadJdk(jdk, &error)) {
        std::cerr << "outlinedump: cannot load the JDK " << error.toStdString() << '\n';
        return false;
    }
    return true;
}

int dumpClassView(const QStringList& options, const QString& jdk, const QString& path)
{
    PanClassView view(OutlineServices::quiet());
    const std::pair<const char*, int> toggles[] = { { "--classified", ClassViewIds::CmdClassifiedView },
                                                    { "--public-only", ClassViewIds::CmdPublicOnly },
                                                    { "--no-static", ClassViewIds::CmdShowStatic },
                                                    { "--no-fields", ClassViewIds::CmdShowFields } };
    for (const auto& [name, id] : toggles)
        if (options.contains(QLatin1String(name)))
            view.runCommand(id);
    if (!jdk.isEmpty()) {
        if (!loadJdk(jdk))
            finishModelTool(2);
        SourceFileSet set;
        if (QString reason; !set.addFile(path, &reason)) {
            std::cerr << "outlinedump: " << reason.toStdString() << '\n';
            finishModelTool(2);
        }
        set.parseAll();
        view.FillFromSourceFile(set.file(0));
    } else {
        QString reason;
        const std::optional<QByteArray> bytes = RegularFile::readWhole(path, &reason);
        if (!bytes) {
            std::cerr << "outlinedump: " << reason.toStdString() << '\n';
            return 2;
        }
        static SimplePackageOwner owner;
        SourceFileInfoRef source(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
        source->setFilePath(String(path));
        source->parse(SourceParseInput::fromText(path, TextSnapshot(bytes->toStdString(), 4)));
        view.FillFromSourceFile(source.get());
    }
    if (options.contains(QLatin1String("--sort-source")))
        view.runCommand(ClassViewIds::CmdSortBySource);
    std::cout << OutlineTreeText::dump(view.tree()).toStdString();
    finishModelTool(0);
}

int dumpAntView(const QString& path)
{
    AdmFile file(nullptr, AdmFile::Outside);
    file.setFileName(QFileInfo(path).absoluteFilePath());
    PanAntView view(OutlineServices::quiet());
    view.setFile(&file);
    view.Reload();
    std::cout << OutlineTreeText::dump(view.tree()).toStdString();
    return 0;
}

// The tag or script outline: two blanks per depth, the label and " @LINE:COL"; depth first
// with a stack of its own.
void printTagTree(const TagOutlineFrame& view)
{
    std::vector<std::pair<QTreeWidgetItem*, int>> pending;
    const QTreeWidget* tree = view.tree();
    for (int i = tree->topLevelItemCount(); i-- > 0;)
        pending.emplace_back(tree->topLevelItem(i), 0);
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        const TagObject* tag = view.tagObjectOf(item);
        std::cout << std::string(size_t(depth) * 2, ' ') << item->text(0).toStdString();
        if (tag)
            std::cout << " @" << tag->line << ':' << tag->column;
        std::cout << '\n';
        for (int i = item->childCount(); i-- > 0;)
            pending.emplace_back(item->child(i), depth + 1);
    }
}

// The script outline (script set) or the tag outline of a page, from the file parsed as its
// editor's model: a ".jsp" file as a JSP page, any other page as HTML; remote scripts are left
// out.
int dumpWebOutline(const QString& path, bool script)
{
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path, &reason);
    if (!bytes) {
        std::cerr << "outlinedump: " << reason.toStdString() << '\n';
        return 2;
    }
    loadBuiltinJsTypes();
    static SimplePackageOwner owner;
    SourceFileInfoRef source;
    if (script)
        source = SourceFileInfoRef(new JsSource(&owner, nullptr, PackageInfoRef()));
    else if (QFileInfo(path).suffix().compare(QLatin1String("jsp"), Qt::CaseInsensitive) == 0)
        source = SourceFileInfoRef(new JspSource(&owner, nullptr, PackageInfoRef()));
    else
        source = SourceFileInfoRef(new HtmlSource(&owner, nullptr, PackageInfoRef()));
    source->setFilePath(String(path));
    source->parse(SourceParseInput::fromText(path, TextSnapshot(bytes->toStdString(), 8)));
    PanJsView scriptView(OutlineServices::quiet());
    PanTagView tagView(OutlineServices::quiet());
    const TagOutlineFrame* view = &tagView;
    if (script) {
        scriptView.ShowUnit(source->getJsFileUnit().get());
        view = &scriptView;
    } else {
        tagView.ShowPage(source->getPageElements().get());
    }
    printTagTree(*view);
    source->cleanUpSerialized();
    finishModelTool(0);
}

// Projects of the tool get the code model's package managers.
class ToolCodeModel : public CodeModelFactory
{
public:
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override
    {
        return createCodeModelPackageManager(project);
    }
};

int dumpPackageView(const QString& path, bool runtime, const QString& jdk)
{
    static ToolCodeModel codeModel;
    ProjectRoles roles = ProjectRoles::quiet();
    roles.codeModel = &codeModel;
    std::unique_ptr<AdmProject> project = openProjectFile(path, roles);
    if (!project) {
        std::cerr << "outlinedump: cannot open the project " << path.toStdString() << '\n';
        finishModelTool(2);
    }
    for (const auto& source : project->sourceFolders())
        if (source->children().empty())
            source->scanDirectory();
    if (runtime && !loadJdk(jdk))
        finishModelTool(2);
    PanPackageView view(OutlineServices::quiet(), nullptr);
    view.SetProject(project.get());
    if (runtime)
        view.ActivateItem(view.runtimeNode());
    std::cout << OutlineTreeText::dump(view.tree()).toStdString();
    finishModelTool(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Questions are printed and answered, never waited on; output goes out line by line.
    ToolPrompts toolPrompts;
    QStringList options;
    QString jdk;
    QString ant;
    QString packages;
    QString file;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--js") && i + 1 < args.size())
            return dumpWebOutline(args[++i], true);
        if (a == QLatin1String("--tags") && i + 1 < args.size())
            return dumpWebOutline(args[++i], false);
        if ((a == QLatin1String("--jdk") || a == QLatin1String("--ant") || a == QLatin1String("--packages")) && i + 1 < args.size()) {
            (a == QLatin1String("--jdk") ? jdk : a == QLatin1String("--ant") ? ant : packages) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            options << a;
        } else if (file.isEmpty()) {
            file = a;
        } else {
            std::cerr << usageText;
            return 2;
        }
    }
    const QStringList known = { QStringLiteral("--classified"), QStringLiteral("--public-only"), QStringLiteral("--no-static"),
                                QStringLiteral("--no-fields"), QStringLiteral("--sort-source"), QStringLiteral("--runtime") };
    for (const QString& o : options)
        if (!known.contains(o)) {
            std::cerr << usageText;
            return 2;
        }
    if (!ant.isEmpty())
        return dumpAntView(ant);
    if (!packages.isEmpty())
        return dumpPackageView(packages, options.contains(QStringLiteral("--runtime")), jdk);
    if (file.isEmpty()) {
        std::cerr << usageText;
        return 2;
    }
    return dumpClassView(options, jdk, file);
}
