#pragma once

// The code-assistance commands of javaparse: completion lists, tips and go to definition at a
// place, through the completion engine over the file's text.

#include "analysis/SourceFileSet.h"
#include "assist/AssistAtCaret.h"
#include "assist/DeclarationOpener.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "assist/SymbolSearchLines.h"
#include "assist/TextCompletionHost.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/ReferenceLocations.h"

#include <set>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace assistcommands {

// The engine over the file's text as a view with the caret at a place (line and column from
// 1) holds it.
struct CaretEngine
{
    CaretEngine(SourceFileInfo* file, const std::string& text, int line, int column)
        : host(text, file), engine(&block, &host), caret(host.offsetOf(line, column))
    {
    }
    // False (with the reason printed) when the place is outside the file.
    bool valid() const
    {
        if (caret < 0)
            std::cerr << "javaparse: the place is outside the file\n";
        return caret >= 0;
    }

    TextCompletionHost host;
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine;
    int caret;
};

// The list a keystroke at the caret (line and column from 1) asks for: after "x." or "x.ab"
// the members, else the identifiers. Prints one item per line, then items=N ms=N.
inline int complete(SourceFileInfo* file, const std::string& text, int line, int column)
{
    CaretEngine at(file, text, line, column);
    if (!at.valid())
        return 2;
    const auto start = std::chrono::steady_clock::now();
    const std::string list = AssistAtCaret::listAt(at.engine, at.host, at.caret);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    int items = 0;
    if (!list.empty()) {
        std::cout << list << '\n';
        items = int(std::count(list.begin(), list.end(), '\n')) + 1;
    }
    std::cout << "items=" << items << " ms=" << ms << '\n';
    return 0;
}

// The hover tip at the caret, or with callTip the call tip of the call whose argument list
// holds the caret; overloads separated by an empty line.
inline int tip(SourceFileInfo* file, const std::string& text, int line, int column, bool callTip)
{
    CaretEngine at(file, text, line, column);
    if (!at.valid())
        return 2;
    std::cout << AssistAtCaret::tipAt(at.engine, at.host, at.caret, callTip) << '\n';
    return 0;
}

// Where go to definition at the caret leads: PATH:LINE:COL, ARCHIVE!ENTRY:LINE:COL,
// prototype TITLE:LINE:COL or none.
inline int definition(SourceFileSet& set, SourceFileInfo* file, const std::string& text, int line, int column, const QString& jdkHome)
{
    CaretEngine at(file, text, line, column);
    if (!at.valid())
        return 2;
    const LSymbolRef symbol = AssistAtCaret::symbolAt(at.engine, at.host, at.caret);
    const DeclarationPlace place = DeclarationOpener::locate(symbol, jdkHome);
    switch (place.kind) {
    case DeclarationPlace::SourceFile:
        std::cout << set.displayPathOf(place.path).toStdString() << ':' << place.line << ':' << place.column << '\n';
        break;
    case DeclarationPlace::ArchiveEntry:
        std::cout << place.path.toStdString() << '!' << place.entry.toStdString() << ':' << place.line << ':' << place.column << '\n';
        break;
    case DeclarationPlace::Prototype:
        std::cout << "prototype " << place.entry.toStdString() << ':' << place.line << ':' << place.column << '\n';
        break;
    case DeclarationPlace::None:
        std::cout << "none\n";
        break;
    }
    return 0;
}

// Every written reference to the symbol at the caret, sorted, then references=N files=N ms=N.
// A method that java.lang.Object also declares is searched without Object's family (the
// question of the editor answered No).
inline int references(SourceFileSet& set, SourceFileInfo* file, const std::string& text, int line, int column)
{
    CaretEngine at(file, text, line, column);
    if (!at.valid())
        return 2;
    const LSymbolRef symbol = AssistAtCaret::symbolAt(at.engine, at.host, at.caret);
    const auto start = std::chrono::steady_clock::now();
    std::vector<ReferenceHit> hits;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ReferenceSearchOptions options;
        options.lineageOnly = true;
        ReferenceSearch search;
        search.start(set.packageManager(), symbol, options);
        std::vector<ReferenceLocation> locations = ReferenceLocations::collect(search, nullptr, {});
        ReferenceLocations::sortLocations(locations);
        hits = ReferenceLocations::readHits(locations, ReferenceLocations::readFileLines);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::set<QString> files;
    for (const ReferenceHit& hit : hits) {
        std::cout << set.displayPathOf(hit.location.file).toStdString() << ':' << hit.location.line << ':' << hit.location.column << '\n';
        files.insert(hit.location.file);
    }
    std::cout << "references=" << hits.size() << " files=" << files.size() << " ms=" << ms << '\n';
    return 0;
}

// Find symbol over the files as the project: the Search pane's lines, "\r\n" left out.
inline int findSymbol(SourceFileSet& set, const SymbolQuery& query)
{
    const auto start = std::chrono::steady_clock::now();
    std::cout << ">Searching for symbol \"" << query.text.toStdString() << "\"\n";
    PackageManager* manager = query.scope == SymbolQuery::LoadedLibrary ? &getGlobalSymbolsDatabase().getCoreManager() : set.packageManager();
    const bool restrict = query.scope != SymbolQuery::ProjectAndLibrary;
    std::vector<SymbolSearchLine> lines;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        lines = SymbolSearchLines::find(query, manager, restrict);
    }
    for (const SymbolSearchLine& line : lines) {
        QString text = line.text;
        text.chop(2);
        if (!line.file.isEmpty())
            text.replace(line.file, set.displayPathOf(line.file));
        std::cout << text.toStdString() << '\n';
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << '>' << lines.size() << " occurrence(s) have been found. Completed in " << seconds << " sec(s)\n";
    return 0;
}

} // namespace assistcommands
