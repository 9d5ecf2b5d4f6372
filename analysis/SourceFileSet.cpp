#include "analysis/SourceFileSet.h"
#include "foundation/RegularFile.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "foundation/JdkDetection.h"

#include "grammars/JavaLexer.hpp"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

#include <QDir>
#include <QFileInfo>

#include <fstream>
#include <sstream>
#include <thread>

SourceFileSet::SourceFileSet()
    // One worker: a file's syntax parse takes about a twentieth of its declaration and check,
    // and more workers made the calling thread slower (it frees their trees into as many
    // allocator arenas while they allocate there).
    : parseWorkers(std::thread::hardware_concurrency() > 1 ? 1 : 0)
{
}

SourceFileSet::~SourceFileSet()
{
    for (Entry& entry : entries)
        if (entry.file)
            entry.file->cleanUpSerialized();
    entries.clear();
    if (!manager)
        return;
    manager->waitForJobs();
    getGlobalSymbolsDatabase().getCoreManager().waitForJobs();
    manager.reset();
}

QString SourceFileSet::defaultJdkHome()
{
    QStringList homes;
    FindJdkOnPath(homes, true);
    if (homes.isEmpty())
        FindInstalledJdks(homes, true);
    return homes.isEmpty() ? QString() : homes.first();
}

bool SourceFileSet::loadJdk(const QString& jdkHome, QString* error)
{
    const QStringList boot = bootClassPathOfJdk(jdkHome);
    if (boot.isEmpty()) {
        if (error)
            *error = QStringLiteral("no class library in ") + jdkHome;
        return false;
    }
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.setBootClassPath(boot);
    if (!db.waitForBootstrap(600000)) {
        if (error)
            *error = QStringLiteral("the class library of ") + jdkHome + QStringLiteral(" did not load");
        return false;
    }
    return true;
}

void SourceFileSet::setClassPath(const QStringList& entriesList)
{
    classPath = entriesList;
}

QString SourceFileSet::readPackageName(const std::string& text)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    QString name;
    try {
        // The clause comes before any import or type; annotations of package-info may precede it.
        for (;;) {
            antlr::RefToken t = lexer.nextToken();
            const int type = t->getType();
            if (type == antlr::Token::EOF_TYPE || type == JavaTokenTypes::LITERAL_import
                || type == JavaTokenTypes::LITERAL_class || type == JavaTokenTypes::LITERAL_interface
                || type == JavaTokenTypes::LITERAL_enum)
                return QString();
            if (type == JavaTokenTypes::LITERAL_package)
                break;
        }
        for (;;) {
            antlr::RefToken t = lexer.nextToken();
            const int type = t->getType();
            if (type == JavaTokenTypes::IDENT)
                name += QString::fromStdString(t->getText());
            else if (type == JavaTokenTypes::DOT)
                name += QLatin1Char('.');
            else
                break;
        }
    } catch (const antlr::ANTLRException&) {
        // A broken clause counts as none; the parse reports the error.
    }
    return name;
}

QString SourceFileSet::sourceRootOf(const QString& absolutePath, const QString& packageName)
{
    const QString folder = QFileInfo(absolutePath).absolutePath();
    if (packageName.isEmpty())
        return folder;
    const QString tail = QLatin1Char('/') + QString(packageName).replace(QLatin1Char('.'), QLatin1Char('/'));
    if (folder.endsWith(tail)) {
        const QString root = folder.left(folder.size() - tail.size());
        return root.isEmpty() ? QStringLiteral("/") : root;
    }
    return folder;
}

namespace {

// The tab width of the tools' parses.
constexpr int TabWidth = 4;

bool readWholeFile(const QString& path, std::string& text, QString* error = nullptr)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path, error);
    if (!bytes)
        return false;
    text.assign(bytes->constData(), size_t(bytes->size()));
    return true;
}

} // namespace

bool SourceFileSet::addFile(const QString& path, QString* error)
{
    Entry entry;
    if (!readWholeFile(path, entry.text, error))
        return false;
    entry.givenPath = path;
    entry.absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    entry.packageName = readPackageName(entry.text);
    entry.root = sourceRootOf(entry.absolutePath, entry.packageName);
    entries.push_back(std::move(entry));
    return true;
}

void SourceFileSet::parseAll()
{
    // The manager joins the symbols database, which must hold the boot class path first.
    if (!manager)
        manager = std::make_unique<PackageManager>(nullptr);
    QStringList roots;
    for (const Entry& entry : entries)
        if (!roots.contains(entry.root))
            roots << entry.root;
    manager->setClassPath(roots, PackageManager::SourcePathList);
    if (!classPath.isEmpty())
        manager->setClassPath(classPath, PackageManager::ClassPathList);
    manager->waitForJobs();

    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::unique_ptr<JavaParseAhead> parses = parseAhead(order);
    for (Entry& entry : entries) {
        if (!entry.file) {
            PackageInfoRef package = manager->registerSourcePackage(entry.packageName, entry.root);
            entry.binding = std::make_unique<Binding>(entry.root);
            entry.file = SourceFileInfoRef(new SourceFileInfo(manager.get(), entry.binding.get(), package));
            entry.file->setFilePath(String(entry.absolutePath));
        }
        parseEntry(entry, parses->takeNext(), bodyTreesReleased && entries.size() > 1);
    }
    // Imports of classes that a later file of the set declares were still pending when
    // their file was walked.
    for (Entry& entry : entries)
        entry.file->resolveImports(SourceFileInfo::StopFlags{});
    manager->waitForJobs();
    getGlobalSymbolsDatabase().getCoreManager().waitForJobs();
}

std::unique_ptr<JavaParseAhead> SourceFileSet::parseAhead(const std::vector<size_t>& order)
{
    std::vector<JavaParseAhead::Source> sources;
    sources.reserve(order.size());
    for (const size_t index : order) {
        Entry& entry = entries[index];
        JavaParseAhead::Source source;
        source.options.fileName = entry.absolutePath.toStdString();
        source.options.tabSize = TabWidth;
        // The text goes with the parse: a set of thousands of files would otherwise hold all
        // of them to the end. A second parse reads the file again.
        source.text = std::move(entry.text);
        entry.text.clear();
        if (source.text.empty())
            source.read = [path = entry.absolutePath](std::string& text) { return readWholeFile(path, text); };
        sources.push_back(std::move(source));
    }
    // Two files ahead per worker keep it busy while the trees waiting stay few.
    return std::make_unique<JavaParseAhead>(std::move(sources), parseWorkers, 2 * size_t(parseWorkers));
}

bool SourceFileSet::parseEntry(Entry& entry, JavaParseAhead::Parsed parsed, bool releaseBodies)
{
    if (!parsed.readable)
        return false;
    TextSnapshot text(std::move(parsed.text), TabWidth);
    if (parsed.result)
        entry.file->parse(SourceParseInput::fromParsedText(entry.absolutePath, std::move(text), std::move(parsed.result)));
    else
        entry.file->parse(SourceParseInput::fromText(entry.absolutePath, std::move(text)));
    if (releaseBodies)
        entry.file->releaseBodyTrees();
    entry.bodiesReleased = releaseBodies;
    return true;
}

QStringList SourceFileSet::checkAll()
{
    QStringList unread;
    std::unique_ptr<JavaParseAhead> parses;
    if (bodyTreesReleased) {
        std::vector<size_t> order;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].file && entries[i].bodiesReleased)
                order.push_back(i);
        parses = parseAhead(order);
    }
    for (Entry& entry : entries) {
        if (!entry.file)
            continue;
        if (parses && entry.bodiesReleased) {
            // The check walks the bodies: the file's tree comes back whole for it, and goes
            // again once its errors are recorded. A file that cannot be read again keeps the
            // model of its first parse for the other files and is not checked.
            if (!parseEntry(entry, parses->takeNext(), false)) {
                unread << entry.givenPath;
                continue;
            }
            manager->waitForJobs();
        }
        SourceFileInfo::StopFlags stopFlags;
        entry.file->checkSemantics(stopFlags, false);
        if (bodyTreesReleased)
            entry.file->releaseBodyTrees();
    }
    return unread;
}

int SourceFileSet::indexOf(const QString& path) const
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].givenPath == path || entries[i].absolutePath == absolute)
            return int(i);
    return -1;
}

QString SourceFileSet::displayPathOf(const QString& modelPath) const
{
    const int index = indexOf(modelPath);
    return index >= 0 ? entries[size_t(index)].givenPath : modelPath;
}
