#pragma once

#include "analysis/ModelDump.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/JavaTestUtil.h"

#include <QFile>
#include <QString>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// A package owner and a source file for one test, parsed from text or from disk.
struct ParsedFile
{
    SimplePackageOwner owner;
    SourceFileInfoRef file{new SourceFileInfo(&owner, nullptr, PackageInfoRef())};
    SourceFileInfo::StopFlags noStops;

    explicit ParsedFile(const std::string& path = "./Test.java") { file->setFilePath(String::fromStdString(path)); }
    ~ParsedFile() { file->cleanUpSerialized(); }

    void parseText(const std::string& text, int tabWidth = 4)
    {
        file->parse(SourceParseInput::fromText(QStringLiteral("Test.java"), TextSnapshot(text, tabWidth), noStops));
    }

    // The file at its own path, read from disk.
    void parseFromDisk(int tabWidth = 4)
    {
        file->parse(SourceParseInput::fromFile(file->getFilePath().toCString(), tabWidth, noStops));
    }

    std::string dump()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return dumpSourceModel(*file);
    }
};

