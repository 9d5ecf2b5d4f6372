#include "project/AdmFile.h"

#include "project/AdmFileTypes.h"
#include "project/AdmFolder.h"
#include "project/AdmGroup.h"
#include "project/AdmOutput.h"
#include "project/AdmPath.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

AdmFile::AdmFile(AdmBase* parent, int kind) : AdmCustomFile(parent), m_kind(kind) {}

AdmFile::~AdmFile()
{
    AdmBoundDocument* doc = getDocument();
    if (doc) {
        doc->removeBoundNode(this);
        if (deletedOnDisk || !QFileInfo::exists(doc->documentPath()))
            doc->setDocumentModified();
    }
    m_source.reset();
}

std::recursive_mutex& AdmFile::documentLock()
{
    static std::recursive_mutex lock;
    return lock;
}

AdmBoundDocument* AdmFile::getDocument() const
{
    std::lock_guard<std::recursive_mutex> guard(documentLock());
    return m_document;
}

void AdmFile::setDocument(AdmBoundDocument* document)
{
    std::lock_guard<std::recursive_mutex> guard(documentLock());
    m_document = document;
}

void AdmFile::bindOpenDocument()
{
    AdmBoundDocument* doc = AdmHost::current().findOpenDocument(getPath());
    if (!doc)
        return;
    setDocument(doc);
    doc->addBoundNode(this);
}

void AdmFile::changeFileName(const QString& newFileName)
{
    const QString oldExt = AdmPath::extension(getFileName());
    AdmCustomFile::changeFileName(newFileName);
    if (!oldExt.isEmpty()) {
        AdmFileTypes& types = AdmHost::current().fileTypes();
        if (types.findByFileName(oldExt) != types.findByFileName(AdmPath::extension(newFileName)))
            m_source.reset();
    }
    if (!m_source)
        createSourceInfo();
    if (m_source)
        m_source->setFilePath(getPath());
    if (newFileName.compare(QLatin1String("build.xml"), Qt::CaseInsensitive) == 0)
        m_antBuildFile = true;
}

void AdmFile::createSourceInfo()
{
    if (m_source)
        return;
    AdmHost& host = AdmHost::current();
    if (getProject()) {
        const QString ext = AdmPath::extension(getFileName()).toLower();
        if (ext == QLatin1String(".jsp"))
            m_source = host.createSourceObject(*this, ProjectSourceObject::Jsp);
        else if (ext == QLatin1String(".html") || ext == QLatin1String(".htm") || ext == QLatin1String(".xml") ||
                 ext == QLatin1String(".asp") || ext == QLatin1String(".php"))
            m_source = host.createSourceObject(*this, ProjectSourceObject::Html);
        else if (ext == QLatin1String(".js"))
            m_source = host.createSourceObject(*this, ProjectSourceObject::JavaScript);
        else if (ext == QLatin1String(".java") && m_kind == InSourceFolder)
            m_source = host.createSourceObject(*this, ProjectSourceObject::Java);
    } else if (m_kind == Outside && !getParent()) {
        m_source = host.createSourceObject(*this, ProjectSourceObject::StandaloneJava);
    }
}

AdmProject* AdmFile::getProject() const
{
    if (AdmSource* source = getSourceFolder())
        return source->getProject();
    if (AdmFolder* folder = getParentFolder())
        return folder->getProject();
    return nullptr;
}

bool AdmFile::moveTo(const QString& newPath)
{
    const QString oldPath = getPath();
    if (oldPath == newPath)
        return true;
    if (!QFile::rename(oldPath, newPath)) {
        return false;
    }
    if (AdmBoundDocument* doc = getDocument())
        if (AdmPath::equal(AdmPath::folderOf(doc->documentPath()), AdmPath::folderOf(newPath)))
            doc->takePath(newPath);
    updatePackageAfterMove(newPath);
    if (getDocument() == nullptr)
        bindOpenDocument();
    return true;
}

int AdmFile::openLockHandle() const
{
    return ::open(QFile::encodeName(getPath()).constData(), O_RDONLY | O_CLOEXEC);
}

bool AdmFile::closeLockHandle(int handle) const
{
    return handle >= 0 && ::close(handle) == 0;
}

bool AdmFile::isModified() const
{
    AdmBoundDocument* doc = getDocument();
    return doc && doc->isDocumentModified();
}

bool AdmFile::saveFile(bool ask)
{
    if (AdmBoundDocument* doc = getDocument())
        return doc->saveDocument(ask);
    if (!ask)
        return true;
    const QString target = AdmHost::current().askSaveFileName(getPath(), QString(), QStringLiteral("(*.*)|*.*||"));
    if (target.isEmpty())
        return false;
    if (QFileInfo::exists(target))
        QFile::remove(target);
    return QFile::copy(getPath(), target);
}

bool AdmFile::isTextFile() const
{
    const QFileInfo info(getPath());
    const QDateTime modified = info.lastModified();
    if (m_textState != 0 && modified == m_textTestTime)
        return m_textState == 1;
    QFile f(getPath());
    bool text = true;
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray block = f.read(3);
        if (!block.startsWith("\xEF\xBB\xBF"))
            text = !block.contains('\0');
        while (text && !f.atEnd()) {
            block = f.read(4096);
            text = !block.contains('\0');
        }
    }
    m_textState = text ? 1 : 2;
    m_textTestTime = modified;
    return text;
}
