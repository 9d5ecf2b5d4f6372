// Import resolution: what an import declaration names becomes part of the file's
// imports; what the model does not hold yet waits in pendingImports.

#include "analysis/SourceFileInfo.h"

#include "codemodel/ScopeLookup.h"
#include "codemodel/SymbolsLockState.h"

namespace {

// The lookup kinds of a static import: the members of the class and its supertypes.
constexpr int StaticImportKinds = 12;

// Loads the outer classes before the class, so that nested entries can attach their details.
void loadClassChain(PackageInfo& package, const QString& flatName)
{
    // For Outer$Mid$Inner the loop asks for Outer, then Outer$Mid, and the call after it for the
    // full name. A name without a dollar skips the loop.
    for (int dollar = int(flatName.indexOf(QLatin1Char('$'))); dollar >= 0; dollar = int(flatName.indexOf(QLatin1Char('$'), dollar + 1)))
        package.findClass(String(flatName.left(dollar)));
    package.findClass(String(flatName));
}

ImportStatements::ClassEntrySet singleEntry(const ClassEntryRef& entry)
{
    return ImportStatements::ClassEntrySet{{ImportStatements::fullNameOf(*entry), entry}};
}

} // namespace

namespace {

// A separate object, so what the file keeps waiting does not change with the declaration passed
// in.
antlr_improved::RefCount<ImportDeclaration> copyOf(const ImportDeclaration& declaration, uint32_t codePage)
{
    antlr_improved::RefCount<ImportDeclaration> copy(new ImportDeclaration());
    for (const QString& component : declaration.components)
        copy->addComponent(component.toStdString(), codePage);
    copy->isStatic = declaration.isStatic;
    return copy;
}

} // namespace

// Queues the import for the next resolveImports run. Nothing here looks for duplicates.
void SourceFileInfo::addImportDeclaration(const ImportDeclaration& declaration)
{
    pendingImports.add(copyOf(declaration, codePage));
}

// Splits the name into a package that the index knows and a class part, then records the result by
// import form or puts the declaration back in the queue. It takes no lock itself; resolveImports
// calls it with the model's write lock held.
void SourceFileInfo::resolveImport(const ImportDeclaration& declaration)
{
    const bool isStatic = declaration.isStatic != 0;
    if (declaration.components.size() <= 1)
        return;
    QString name = declaration.getName();
    const bool onDemand = declaration.components.last() == QLatin1String("*");
    // Takes off the dot and the star: p.q.* is looked up as p.q.
    if (onDemand)
        name.chop(2);

    SymbolsTable* packageIndex = packageManager ? packageManager->getPackageIndex() : nullptr;
    PackageInfoRef found = packageIndex ? findPackagePrefix(*packageIndex, String(name)) : PackageInfoRef();
    // Also reached without a package manager or index, so the import is kept rather than lost.
    if (!found) {
        addImportDeclaration(declaration);
        return;
    }
    // While this file's classes are being walked, their members may not be declared yet, so a
    // static import from the same package waits until the walk is over.
    if (isStatic && walkingOwnClasses && found.get() == package.get()) {
        ownPackageStaticImports.push_back(copyOf(declaration, codePage));
        return;
    }
    const QString packageName = found->name.isNull() ? QString() : found->name.toCString();
    if (onDemand && packageName == name) {
        if (parseState.isOpenInEditor())
            found->ensureLoaded();
        if (isStatic)
            staticOnDemandImports.add(LSymbolRef(found));
        else
            onDemandPackages.add(found);
        return;
    }
    // Nothing is left to name a class, as when p.q is imported without a star and is itself a
    // package. Such an import is dropped, not queued.
    if (packageName.size() >= name.size())
        return;
    // With package p.q, the name p.q.Outer.Inner loses its first four characters and becomes
    // Outer$Inner, the form in which the package's entries are looked up.
    QString flat = packageName.isEmpty() ? name : name.mid(packageName.size() + 1);
    flat.replace(QLatin1Char('.'), QLatin1Char('$'));
    if (parseState.isOpenInEditor())
        loadClassChain(*found, flat);

    if (onDemand) {
        if (!isStatic) {
            // The member classes of the class, not classes whose names merely start alike.
            const QString prefix = flat + QLatin1Char('$');
            bool any = false;
            SymbolsTable::Range range = found->classes.prefixRange(String(prefix));
            std::vector<ClassEntryRef> members;
            for (auto it = range.first; it != range.second; ++it)
                if (ClassEntryRef entry = ClassEntryRef(it->second)) {
                    // For the prefix Outer$, the entry Outer$Inner leaves Inner and is taken.
                    // Outer$Inner$Deep lies one level too deep, and Outer$1 has no name that
                    // source could import.
                    const QString rest = entry->getFlatName().toCString().mid(prefix.size());
                    if (!rest.isEmpty() && !rest.contains(QLatin1Char('$')) && !rest[0].isDigit())
                        members.push_back(entry);
                }
            for (const ClassEntryRef& entry : members) {
                any = true;
                assignEntries(singleEntry(entry), importedClassEntries[importKeyOf(*entry)]);
            }
            // A class not known yet and one without member classes look alike here, so both wait.
            if (!any)
                addImportDeclaration(declaration);
            return;
        }
        ClassEntryRef entry = found->findEntry(String(flat));
        ClassInfoRef cls = entry ? entry->getClassInfo() : ClassInfoRef();
        if (!cls) {
            addImportDeclaration(declaration);
            return;
        }
        // Static members only, inherited ones included, and the member classes.
        SymbolsTable members;
        collectVisibleSymbols(cls.get(), members, 0, 0, KindField | KindMethod | KindClass, 1, false, 0);
        for (auto& member : members)
            if (member.second)
                classImports.add(member.second);
        return;
    }

    ClassEntryRef entry = found->findEntry(String(flat));
    if (entry) {
        if (isStatic) {
            // Naming the class itself needs no members, so a stub will do while the details are
            // absent.
            LSymbolRef cls = LSymbolRef(entry->getClassInfo());
            classImports.add(cls ? cls : entry->getClassOrStub());
        } else {
            QString key = packageName + QLatin1Char('.') + flat;
            key.replace(QLatin1Char('$'), QLatin1Char('.'));
            assignEntries(singleEntry(entry), importedClassEntries[key]);
        }
        return;
    }
    if (!isStatic) {
        addImportDeclaration(declaration);
        return;
    }
    // A static member import p.C.m: the member of class C.
    const int dollar = int(flat.lastIndexOf(QLatin1Char('$')));
    // In p.C.m the class part is C$m and the owner C. Without a dollar there is no owner, and the
    // import waits below.
    const QString owner = dollar >= 0 ? flat.left(dollar) : QString();
    const QString member = declaration.components.last();
    if (parseState.isOpenInEditor() && !owner.isEmpty())
        loadClassChain(*found, owner);
    ClassEntryRef ownerEntry = owner.isEmpty() ? ClassEntryRef() : found->findEntry(String(owner));
    ClassInfoRef ownerClass = ownerEntry ? ownerEntry->getClassInfo() : ClassInfoRef();
    if (!ownerClass) {
        // The class is not on the class path yet: try again at the next resolution.
        addImportDeclaration(declaration);
        return;
    }
    LSymbolRef symbol;
    lookupSymbol(KindField | KindMethod | KindClass, symbol, ownerClass.get(), 0, 0, StaticImportKinds, false, String(member));
    // A known class without such a member ends the import; only an unknown owner sends it back to
    // the queue.
    if (symbol)
        classImports.add(symbol);
}

void SourceFileInfo::resolveOwnPackageStaticImports()
{
    // Cleared first, or resolveImport would put each declaration straight back on the waiting
    // list.
    walkingOwnClasses = false;
    std::vector<antlr_improved::RefCount<ImportDeclaration>> waiting;
    waiting.swap(ownPackageStaticImports);
    for (const auto& declaration : waiting)
        resolveImport(*declaration);
}

void SourceFileInfo::resolveImports(const StopFlags& stopFlags)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Without the lock the queue stays as it was.
    if (!lock.isLocked())
        return;
    RefVector<ImportDeclaration> taken = pendingImports; // the handle shares the vector
    // A fresh vector takes what resolveImport queues again. Added to the one being looped over, an
    // import that cannot be resolved would keep the loop going without end.
    pendingImports = RefVector<ImportDeclaration>::allocate();
    for (int i = 0; i < taken.size(); ++i) {
        // Stopped at index 2 of 5, entries 2 to 4 are carried over behind whichever of the first
        // two were queued again.
        if (isAnyStopFlagSet(stopFlags)) {
            // Unresolved ones stay pending for the next run.
            for (int rest = i; rest < taken.size(); ++rest)
                pendingImports.add(taken.get(rest));
            return;
        }
        if (antlr_improved::RefCount<ImportDeclaration> declaration = taken.get(i))
            resolveImport(*declaration);
    }
}
