/*
 * Sorts the symbols of a change set between two views. Packages go to the package view by their
 * type alone; other symbols reach the class view only if isOfOutlinedFile() ties them to the path
 * of the file it holds. apply() looks that path up once and uses it for the whole set. Either view
 * may be null, and its share is then skipped.
 */
#include "assist/ui/CodeModelDeltaApplier.h"

#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "foundation/PathUtils.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"

#include <vector>

QString CodeModelDeltaApplier::outlinedPath() const
{
    // Not the file of the shown view: a page's classes never join the Java file's tree that
    // the hidden class view keeps for its next showing.
    AdmFile* file = m_outlines ? m_outlines->classView()->shownFile() : nullptr;
    if (!file)
        return QString();
    // The parsed source's own path comes first, because it is compared with the source paths of
    // classes; the node's path serves when there is none.
    if (AdmJavaSource* java = file->getJavaSource()) {
        const String path = java->info().getFilePath();
        if (!path.isNull())
            return path.toCString();
    }
    return file->getPath();
}

bool CodeModelDeltaApplier::isOfOutlinedFile(LSymbol* symbol, const QString& path, bool removed) const
{
    if (!dynamic_cast<CommonInfo*>(symbol) || path.isEmpty())
        return false;
    // A member is matched through its enclosing class, which knows the source path.
    if (ClassInfo* cls = symbol->getEnclosingClass()) {
        const String source = cls->getSourcePath();
        if (!source.isNull() && pathsEqual(source.toCString(), path))
            return true;
    }
    // A removed member may already be cut from its class; the node that its slot names
    // is still the outlined file's.
    auto* common = static_cast<CommonInfo*>(symbol);
    return removed && m_outlines && m_outlines->classView()->itemOfHandle(common->symbolTreeItem);
}

void CodeModelDeltaApplier::applyTo(const Delta& delta, const QString& path)
{
    // Local lists of counted references keep each symbol alive while the views drop theirs, and
    // keep the loops independent of the delta's own containers.
    const std::vector<LSymbolRef> removed(delta.removed.begin(), delta.removed.end());
    const std::vector<LSymbolRef> added(delta.added.begin(), delta.added.end());
    const std::vector<LSymbolRef> changed(delta.changed.begin(), delta.changed.end());
    for (const LSymbolRef& symbol : removed) {
        if (dynamic_cast<PackageInfo*>(symbol.get())) {
            if (m_packages)
                m_packages->RemovePackageItem(symbol.get());
        } else if (m_outlines && isOfOutlinedFile(symbol.get(), path, true)) {
            m_outlines->OnSymbolRemoved(symbol.get());
        }
    }
    for (const LSymbolRef& symbol : added) {
        if (auto* package = dynamic_cast<PackageInfo*>(symbol.get())) {
            if (m_packages)
                m_packages->AddPackage(PackageInfoRef(package));
        } else if (m_outlines && isOfOutlinedFile(symbol.get(), path, false)) {
            m_outlines->OnSymbolAdded(symbol.get());
        }
    }
    // A changed package is passed over: neither view is told of it.
    for (const LSymbolRef& symbol : changed)
        if (m_outlines && !dynamic_cast<PackageInfo*>(symbol.get()) && isOfOutlinedFile(symbol.get(), path, false))
            m_outlines->OnSymbolChanged(symbol.get());
}
