#pragma once

#include "analysis/HeaderDeclaration.h"
#include "analysis/ErrorRecordIndex.h"
#include "analysis/ExpressionTyping.h"
#include "analysis/ImportStatements.h"
#include "analysis/LineNodeIndex.h"
#include "analysis/ParseNotificationSink.h"
#include "analysis/SourceErrorLists.h"
#include "analysis/SourceParseInput.h"
#include "analysis/SourceParseState.h"
#include "analysis/WalkedBodies.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/LSymbol.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageOwner.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/RefVector.h"
#include "foundation/String.h"
#include "foundation/TextConversions.h"
#include "parsers/java/JavaParserBase.h"
#include "platform/RecursiveTimedMutex.h"

#include <antlr/AST.hpp>

#include <atomic>
#include <memory>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class SourceFileInfo;
class JsFileUnit;
class PackageManager;
class PageElementIndex;

// What the source model needs of the project's file node that owns it (the project layer
// implements it).
class SourceFileBinding
{
public:
    // The folder of the source root that holds the file; a null String when none.
    virtual String getSourceFolderPath() const = 0;
    // Whether the file is open in an editor document.
    virtual bool hasOpenDocument() const = 0;
    // Widens the document's pending change range (2 or 3) to the enclosing block.
    virtual void expandChangedRangeToBlock(int range) = 0;

    // The stop flag of the background work of the project that owns the file (the checks
    // watch it); none by default.
    virtual const std::atomic<bool>* getOwnerStopFlag() const { return nullptr; }

    // What the semantic checks use of the open editor document (answered only while
    // hasOpenDocument() holds). A pending changed range in 1-based lines of the edit control.
    struct ChangedLines
    {
        int first = -1; // -1: nothing pending
        int last = -1;
        int extra = 0;
    };
    // Hands over and clears the document's pending range 2 or 4; a document that keeps no
    // ranges answers the whole file.
    virtual ChangedLines takeChangedRange(int range) { return ChangedLines{1, 2147483647, 0}; }
    // Widens the document's pending line range so that it covers first..last again.
    virtual void addChangedLines(int firstLine, int lastLine) {}
    // The line count of the document's edit control; 0 when unknown.
    virtual int getDocumentLineCount() const { return 0; }

protected:
    ~SourceFileBinding() = default;
};

// The code model of one source file: its path, package, declared classes, imports, error
// lists, the line index of its syntax tree and the counters of its parses.
class SourceFileInfo : public LSymbol, public ImportStatements
{
public:
    using StopFlags = JavaParserBase::StopFlags;
    using NodeMap = LineNodeIndex;

    SourceFileInfo(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package);
    ~SourceFileInfo() override;

    PackageInfo* getPackage() const override { return package.get(); }
    SourceFileInfo* getSourceFile() const override { return const_cast<SourceFileInfo*>(this); }
    void ageMembers() override;
    void removeStaleMembers() override;
    CodeUnitRef getChildAt(int line, int column) override;

    virtual CodeUnit* getScopeRootAt(int line, int column) { return this; }
    // The JavaScript model of a script or page (a new reference); none for a Java file.
    virtual antlr_improved::RefCount<JsFileUnit> getJsFileUnit() { return {}; }
    // The tags and JSP elements of a page as its last finished parse published them (a reader
    // keeps its snapshot while a new parse publishes another); none for other files.
    virtual std::shared_ptr<const PageElementIndex> getPageElements() { return {}; }
    // keepNodeIndex: the walk that follows takes out of the indexes only what it does not keep
    // (the Java parse); otherwise the node index is emptied.
    virtual void cleanUp(bool keepModel, bool keepNodeIndex = false);
    // The one operation that rebuilds the file's model. A UTF-16 text is never parsed; a
    // request that a newer parse already covers waits for that parse and returns.
    virtual void parse(const SourceParseInput& input);
    // Whether the text begins with a UTF-16 byte order mark (FE FF or FF FE).
    static bool startsWithUtf16Mark(const std::string& text);
    // Announces a parse; false when the file's state refuses it (see SourceParseState).
    bool notifyParseStart(bool incremental, uint32_t textTick, SourceParseState::Ticket& ticket);
    // With the serialize side held: whether the parse may put its result in the model (no
    // parse that began later or read a newer text put its own there first).
    bool claimModel(SourceParseState::Ticket& ticket) { return parseState.claimModel(ticket); }
    void notifyParseDone(const SourceParseState::Ticket& ticket, SourceParseState::Outcome outcome = SourceParseState::Outcome::ReadItsText);
    // Where the parse notices go; null: nowhere.
    void setParseNotificationSink(ParseNotificationSink* sink);

    SourceParseState& getParseState() { return parseState; }
    const SourceParseState& getParseState() const { return parseState; }
    // The error lists; read and written under the code model's write lock.
    SourceErrorLists& getErrorLists() { return errorLists; }
    const SourceErrorLists& getErrorLists() const { return errorLists; }

    void setFilePath(const String& path);
    String getFilePath() const;
    void setPackageFromDeclaration(const HeaderDeclaration& declaration);
    void setPackage(const QualifiedName& name);
    PackageInfoRef getOrCreatePackage(const QualifiedName& name);
    ClassInfoRef declareClass(const ClassInfoRef& cls);
    void detachClass(const ClassInfoRef& cls);
    void cleanUpSerialized();
    bool hasNewParseResult();
    bool claimParseTick(uint32_t tick);
    void resetParseCounters();
    static bool isAnyStopFlagSet(const StopFlags& flags);

    // Header, imports and the node index.
    void finishHeader();
    void resolveImportDeclaration(const antlr_improved::RefCount<ImportDeclaration>& declaration);
    void indexMatchedNode(const antlr::RefAST& node, CodeUnit* currentUnit);
    void clearNodeIndex();
    // The walk of a method or constructor starts and ends (the walker's guard calls them), and
    // the member it declared.
    void beginMemberWalk(const antlr::RefAST& member, int depth);
    void endMemberWalk();
    void setMemberWalkDeclared(const LSymbolRef& symbol);
    // Whether the member stands as the last walk left it, so that the walk passes it by: the
    // re-parse took its node over unchanged, at the same place, and the class still holds the
    // member that walk declared (it counts as declared by this walk then).
    bool keepMemberWalk(const antlr::RefAST& member, CodeUnit* owner, int depth);
    // The part of the walk under way declared a class or reported an error: it is walked again
    // by the next walk.
    void spoilWalkPart();
    // Lets the syntax nodes of every method and initializer body go; the declarations keep
    // theirs. The bodies' statements, locals and local classes stay in the model without
    // nodes, and no index keeps a node of a body. Only a new parse brings the bodies back.
    void releaseBodyTrees();
    antlr::RefAST findAstNodeAt(int line, int column, bool identifiers) const;
    CodeUnit* findCodeUnitAt(int line, int column);

    // --- Imports and file scopes (section owned by the imports work) ---
    // The file as the outermost scope: its imports, then its package (a top-level class's
    // scope parent is its file).
    void collectLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag) override;
    // ownClassOnly: only the classes the file declares; otherwise the package answers.
    void collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column, int kinds,
                        int staticFilter, bool ownClassOnly, int mode) override;
    // Flag bit 1: only the classes the file declares; otherwise a class comes from the
    // single-type imports, the package, the on-demand imports or java.lang, anything else
    // from the package.
    LSymbolRef lookupIdentifierInTheSameScope(const String& name, int kinds, int flags, bool loopFlag) override;
    // The class a single-type import of that simple name brings in; null when none.
    LSymbolRef importedClassNamed(const String& name);
    void collectImportedClasses(RefVector<ClassInfo>& out);
    // The classes completion offers without qualification.
    void collectVisibleClasses(SymbolsTable& out);
    // Gives the method one parameter per local variable that the range uses and that was
    // declared before it (Extract Method).
    void collectLocalsBefore(int startLine, int startColumn, int endLine, int endColumn, MethodInfo& method);
    void indexIdentifierNode(const antlr::RefAST& node);
    void unindexIdentifierNode(const antlr::RefAST& node);
    // The same for many nodes at once (each name's list is walked once).
    void unindexIdentifierNodes(const std::vector<const antlr::AST*>& nodes);
    // Enters one import into the imports; what the model does not hold yet goes pending.
    void resolveImport(const ImportDeclaration& declaration);
    void addImportDeclaration(const ImportDeclaration& declaration);
    void resolveImports(const StopFlags& stopFlags);
    // While the walk has not declared the file's own classes, a static import of a class of the
    // file's own package waits for its end: the source class wins over a class file of the
    // same name (a file importing its own nested class's members).
    void resolveOwnPackageStaticImports();
    // The import lines for the class names the file uses; answers the MissingImportFlags.
    int findMissingImports(std::string& out);


    // --- Expression typing and error records at nodes (section owned by the typing work) ---
    // A semantic error at the node's own token (or a new token from its text and position).
    void reportSemanticError(const antlr::RefAST& node, const std::string& message);
    // A type error at a new token from the node's text, line and column.
    void reportErrorAtNode(const antlr::RefAST& node, const std::string& message);
    // Evaluated qualified names of the current check run (emptied at its end).
    ResolutionCache resolutionCache;

    // --- Semantic checks (section owned by the checks work) ---
    // Checks the file's identifiers: the whole file, or in an editor the changed lines in
    // time slices. Appends the owner's stop flag to stopFlags for the run and removes it
    // again at its end. False only when the run is skipped.
    virtual bool checkSemantics(StopFlags& stopFlags, bool interactive);
    // The check pass itself; true when every pass it started ran to its end.
    bool runCheckPass(StopFlags& stopFlags, bool interactive);
    // The rule for one identifier node: resolve it, record what does not resolve and a
    // method declared without a result type.
    void checkIdentifierNode(const antlr::RefAST& node);
    RecursiveTimedMutex checkMutex; // held for a whole check run
    int32_t checkFirstLine = -1;
    int32_t checkLastLine = -1;
    int32_t checkRangeExtra = 0;
    bool checkPassComplete = false;

    // Error records.
    void reportDeclarationError(const LSymbol& symbol, const std::string& message);
    void reportErrorAtToken(const antlr::RefToken& token, const std::string& message);

    static std::atomic<uint32_t> parseSequenceCounter;

    PackageOwner* packageManager;
    SourceFileBinding* projectFile;
    String filePath;
    std::atomic<uint32_t> codePage{CodePageUtf8}; // set by the editor while a worker may read it
    PackageInfoRef package;
    bool packageDeclared = false;
    SymbolsTable classes;
    RefVector<ClassInfo> anonymousClasses = RefVector<ClassInfo>::allocate();
    std::vector<antlr_improved::RefCount<ImportDeclaration>> imports;
    std::vector<antlr::RefAST> astRoots;
    NodeMap identifierNodes;
    NodeMap callNodes;
    NodeMap assignmentNodes;
    std::atomic<bool> checkInProgress{false};

private:
    // The package and the names of the classes the file declares, with the names and types
    // of their fields and methods, as a walk left them: what other files can see of it.
    struct DeclaredClasses
    {
        const PackageInfo* package = nullptr;
        std::vector<QString> names;
        // The imports the names were resolved under (a walk that keeps the declarations also
        // keeps what they resolve to only under the same imports).
        std::vector<QString> imports;
        bool operator!=(const DeclaredClasses& other) const { return package != other.package || names != other.names; }
    };
    DeclaredClasses declaredClasses() const;
    std::vector<QString> importKeys() const;
    // Whether the file declares the classes of that list, in its package, under its imports.
    bool declaresTheSameClasses(const DeclaredClasses& declared) const;
    // What the last walk declared, while nothing else changed the model: the next walk
    // compares with it instead of reading every member again.
    std::optional<DeclaredClasses> lastDeclared;
    void releasePackage(const PackageInfoRef& old);
    NodeIndexRecord::Maps nodeMaps();
    bool isStaleParseRequest(uint32_t tick, int64_t time);
    void run(const TextSnapshot& text, const std::string& path, const SourceParseInput& input);

    // The package manager behind packageManager, when it is one (it keeps the index of
    // identifier nodes); taken once, as every identifier of a walk needs it.
    PackageManager* referenceIndex = nullptr;
    SourceParseState parseState;
    SourceErrorLists errorLists;
    // The records of the semantic and the type list by place and message.
    ErrorRecordIndex semanticRecords;
    ErrorRecordIndex typeRecords;
    bool walkingOwnClasses = false;
    // What each part of the last walk put into the indexes.
    WalkedBodies walkedBodies;
    // The document's token list whose re-parse the last walk read, with its tab width: the next
    // re-parse's edit is then the change since that walk. Null when the list moved on unwalked.
    const IncTokenStreamImpl* tokensOfLastWalk = nullptr;
    int tabWidthOfLastWalk = 0;
    std::vector<antlr_improved::RefCount<ImportDeclaration>> ownPackageStaticImports;
    std::atomic<ParseNotificationSink*> notices{&ParseNotificationSink::quiet()};
};

using SourceFileInfoRef = antlr_improved::RefCount<SourceFileInfo>;
