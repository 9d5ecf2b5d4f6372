#pragma once

// A Java file parsed into the code model outside any project, for the class view's tests.

#include "analysis/SourceFileInfo.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"

#include <QFile>
#include <QString>

class ParsedJava
{
public:
    explicit ParsedJava(const QString& path) : m_path(path)
    {
        m_source = SourceFileInfoRef(new SourceFileInfo(&owner(), nullptr, PackageInfoRef()));
        m_source->setFilePath(String(path));
    }
    ~ParsedJava()
    {
        m_source->cleanUpSerialized();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        m_source = SourceFileInfoRef();
    }

    static QString read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Parses a text as this file's content (a re-parse keeps unchanged symbols).
    void parse(const QString& text)
    {
        m_source->parse(SourceParseInput::fromText(m_path, TextSnapshot(text.toStdString(), 4)));
    }
    SourceFileInfo* source() const { return m_source.get(); }
    QString path() const { return m_path; }

    static SimplePackageOwner& owner()
    {
        static SimplePackageOwner packages;
        return packages;
    }

private:
    QString m_path;
    SourceFileInfoRef m_source;
};

inline QString dataPath(const QString& name)
{
    return QStringLiteral(QUENDRAIL_TEST_DATA "/") + name;
}
