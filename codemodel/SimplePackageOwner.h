#pragma once

#include "codemodel/PackageInfo.h"
#include "codemodel/PackageOwner.h"
#include "codemodel/SymbolsTable.h"

#include <vector>

// A package owner without loaders: a package index and an ordered class path. It
// files class files opened directly from disk until a package manager takes over
// that role, and serves tests.
class SimplePackageOwner : public PackageOwner
{
public:
    SimplePackageOwner() = default;
    virtual ~SimplePackageOwner();

    int classPathRank(const String& path) const override;
    PackageInfo* findOrCreatePackage(const String& dottedName) override;
    SymbolsTable* getPackageIndex() override { return &packages; }
    JarReader* openJar(const String& path) override;
    void releaseJar(JarReader* reader) override;
    void removePackageFromModel(PackageInfo* package) override;

    std::vector<String> classPath;
    SymbolsTable packages;
};

// The owner of class files opened directly; a package manager may take the role.
PackageOwner* getLooseClassOwner();
void setLooseClassOwner(PackageOwner* owner);
