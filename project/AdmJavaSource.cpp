/*
 * Ties a project file node to its SourceFileInfo in the code model. The constructors make the info
 * object and give it the notice sink and the path; the destructor takes its classes out and cuts
 * the links back. In between, the code model asks this object about the file, and the answers come
 * from the node, its open editor document or the project's parse worker.
 */
#include "project/AdmJavaSource.h"

#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/RestartableWorker.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"

AdmJavaSource::AdmJavaSource(AdmFile& file, PackageManager& manager, ParseNotificationSink* parseNotices)
    : m_file(file)
{
    // The package has to be registered before the info object, which takes it as its starting
    // package. A path "com/acme" is registered as "com.acme", with an empty source root when the
    // file lies in no source folder.
    QString package = file.getPackagePath();
    package.replace(QLatin1Char('/'), QLatin1Char('.'));
    AdmSource* root = file.getSourceFolder();
    PackageInfoRef initial = manager.registerSourcePackage(package, root ? root->getPath() : QString());
    m_info = SourceFileInfoRef(new SourceFileInfo(&manager, this, initial));
    m_info->setParseNotificationSink(parseNotices);
    m_info->setFilePath(String(file.getPath()));
}

AdmJavaSource::AdmJavaSource(AdmFile& file, PackageManager& manager, ParseNotificationSink* parseNotices, SourceInfoMaker make,
    Kind kind)
    : m_file(file), m_kind(kind)
{
    // The package reference is empty: such a file is registered under no package.
    m_info = SourceFileInfoRef(make(&manager, this, PackageInfoRef()));
    m_info->setParseNotificationSink(parseNotices);
    m_info->setFilePath(String(file.getPath()));
}

AdmJavaSource::~AdmJavaSource()
{
    // The file leaves the project: its classes leave the model with it.
    m_info->cleanUpSerialized();
    // Others may still hold the info object, so both pointers must be null before this binding is
    // gone.
    m_info->projectFile = nullptr;
    m_info->setParseNotificationSink(nullptr);
}

void AdmJavaSource::setFilePath(const QString& path)
{
    m_info->setFilePath(String(path));
}

int64_t AdmJavaSource::lastParseTime() const
{
    return m_info->getParseState().lastParseStartTime();
}

bool AdmJavaSource::hasErrors() const
{
    // Held until the result is worked out, so the lists are read under the symbols lock.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return !m_info->getErrorLists().isEmpty();
}

String AdmJavaSource::getSourceFolderPath() const
{
    AdmSource* root = m_file.getSourceFolder();
    return root ? String(root->getPath()) : String::sharedNull();
}

bool AdmJavaSource::hasOpenDocument() const
{
    return m_file.getDocument() != nullptr;
}

const std::atomic<bool>* AdmJavaSource::getOwnerStopFlag() const
{
    AdmProject* project = m_file.getProject();
    RestartableWorker* worker = project ? project->parseWorker() : nullptr;
    if (!worker)
        return nullptr;
    // Only a pass that is going on can be stopped. A worker that was paused keeps its stop
    // until its next start; an editor's parse or check that watched it then would be
    // killed at once and take the file's model with it.
    const RestartableWorker::State state = worker->state();
    return state == RestartableWorker::Started || state == RestartableWorker::Running ? worker->stopFlag() : nullptr;
}

void AdmJavaSource::expandChangedRangeToBlock(int range)
{
    if (AdmBoundDocument* doc = m_file.getDocument())
        doc->expandChangedRangeToBlock(range);
}

SourceFileBinding::ChangedLines AdmJavaSource::takeChangedRange(int range)
{
    AdmBoundDocument* doc = m_file.getDocument();
    // Without an open document the base class gives the answer.
    if (!doc)
        return SourceFileBinding::takeChangedRange(range);
    const AdmBoundDocument::PendingLines lines = doc->takePendingLines(range);
    return ChangedLines{ lines.first, lines.last, lines.linesDelta };
}

void AdmJavaSource::addChangedLines(int firstLine, int lastLine)
{
    if (AdmBoundDocument* doc = m_file.getDocument())
        doc->addPendingLines(firstLine, lastLine);
}

int AdmJavaSource::getDocumentLineCount() const
{
    AdmBoundDocument* doc = m_file.getDocument();
    return doc ? doc->documentLineCount() : 0;
}
