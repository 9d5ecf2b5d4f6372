/*
 * Runs a symbol query and turns each hit into one line of text with the place it leads to. The
 * query's flags first select one of three searches, then filter the results by kind. Each result
 * is resolved, its place is filled in where its source file is known, and the text is built from
 * that, so the place must come before the text. Results keep the order of the search.
 */
#include "assist/SymbolSearchLines.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolSearch.h"

namespace SymbolSearchLines {

namespace {

// A null String becomes an empty QString, which the tests for a missing folder or file rely on.
QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

} // namespace

std::vector<SymbolSearchLine> find(const SymbolQuery& query, PackageManager* manager, bool restrict)
{
    std::vector<SymbolSearchLine> lines;
    const String pattern(query.text);
    const bool matchCase = query.matchCase != 0;
    // Whole word wins over prefix when both are set; with neither, the pattern may stand anywhere
    // in the name.
    const RefVector<LSymbol> found = query.wholeWord ? findSymbolsNamed(pattern, manager, restrict, matchCase)
        : query.matchPrefix                          ? findSymbolsStartingWith(pattern, manager, restrict, matchCase)
                                                     : findSymbolsContaining(pattern, manager, restrict, matchCase);
    for (const LSymbolRef& item : found) {
        // A result that resolves to nothing is reported as it was found.
        LSymbolRef symbol = item ? item->resolve() : LSymbolRef();
        if (!symbol)
            symbol = item;
        if (!symbol)
            continue;
        SymbolSearchLine hit;
        // Without a source file the place stays empty, and the hit then has no position in its
        // text.
        auto placeOf = [&hit](const LSymbol& s) {
            if (SourceFileInfo* source = s.getSourceFile()) {
                hit.file = textOf(source->filePath);
                hit.line = s.getLine();
                hit.column = s.getColumn();
            }
        };
        // Reads the place when called, so placeOf must run first. A field may give: Field: int
        // "Foo.count" - a.java(3,5).
        auto ending = [&hit] {
            return hit.file.isEmpty() ? QStringLiteral("\r\n") : QStringLiteral(" - %1(%2,%3)\r\n").arg(hit.file).arg(hit.line).arg(hit.column);
        };
        if (auto* package = dynamic_cast<PackageInfo*>(symbol.get())) {
            if (!query.includePackage)
                continue;
            // A package hit is never a place to go to.
            const QString root = textOf(package->rootFolder);
            hit.text = root.isEmpty() ? QStringLiteral("Package: \"%1\"\r\n").arg(textOf(package->name))
                                      : QStringLiteral("Package: \"%1\" - %2\r\n").arg(textOf(package->name), root);
        } else if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get())) {
            if (!query.includeClass)
                continue;
            placeOf(*cls);
            const QString name = textOf(cls->qualifiedName.toString());
            hit.text = hit.file.isEmpty() ? QStringLiteral("Class: \"%1\"\r\n").arg(name)
                                          : QStringLiteral("Class: \"%1\" - %2(%3,%4)\r\n").arg(name, hit.file).arg(hit.line).arg(hit.column);
        } else if (auto* method = dynamic_cast<MethodInfo*>(symbol.get())) {
            if (!query.includeMethod)
                continue;
            placeOf(*method);
            ClassInfo* owner = method->getEnclosingClass();
            hit.text = QStringLiteral("Method: %1 \"%2.%3%4\"")
                           .arg(textOf(method->resultType.toString()), owner ? textOf(owner->name) : QString(), textOf(method->name),
                                textOf(method->getParameterListText(true, false)))
                + ending();
        } else if (auto* field = dynamic_cast<FieldInfo*>(symbol.get())) {
            if (!query.includeField)
                continue;
            placeOf(*field);
            // A field whose parent is not a class is shown by its name alone, with no owner and no
            // dot.
            ClassInfo* owner = dynamic_cast<ClassInfo*>(field->parent);
            hit.text = QStringLiteral("Field: %1 \"%2%3\"")
                           .arg(textOf(field->type.toString()), owner ? textOf(owner->name) + QLatin1Char('.') : QString(),
                                textOf(field->name))
                + ending();
        } else {
            // Symbols of other kinds give no line.
            continue;
        }
        lines.push_back(std::move(hit));
    }
    return lines;
}

} // namespace SymbolSearchLines
