#pragma once

#include "analysis/HeaderDeclaration.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/LSymbol.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageOwner.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/RefVector.h"
#include "foundation/String.h"
#include "parsers/java/JavaParserBase.h"
#include "platform/ManualResetEvent.h"

#include <antlr/AST.hpp>

#include <atomic>
#include <cstdint>
#include <istream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class IncTokenStream;
class QObject;
class SourceFileInfo;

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

protected:
    ~SourceFileBinding() = default;
};

// The editor's pending change of an incremental parse.
struct EditRange
{
    int start = -1;
    int length = 0;
    int difference = 0;
};

// One error record: the token where it applies and the message (UTF-8).
struct SourceError
{
    antlr::RefToken token;
    std::string message;
};
using SourceErrorList = std::vector<SourceError>;

// The code model of one source file: its path, package, declared classes, imports, error
// lists, the line index of its syntax tree and the counters of its parses.
class SourceFileInfo : public LSymbol
{
public:
    using StopFlags = JavaParserBase::StopFlags;
    using NodeMap = std::unordered_map<int, std::vector<antlr::RefAST>>;

    SourceFileInfo(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package);
    ~SourceFileInfo() override;

    PackageInfo* getPackage() const override { return package.get(); }
    SourceFileInfo* getSourceFile() const override { return const_cast<SourceFileInfo*>(this); }
    void ageMembers() override;
    void removeStaleMembers() override;
    CodeUnitRef getChildAt(int line, int column) override;

    virtual CodeUnit* getScopeRootAt(int line, int column) { return this; }
    virtual void cleanUp(bool keepModel);
    // The one operation that rebuilds the file's model.
    virtual void parse(std::istream& text, const std::string& path, int tabWidth, const StopFlags& stopFlags,
                       void* view, const EditRange* editRange, IncTokenStream* incStream);

    // Entry points.
    void parseFile(int tabWidth, const StopFlags& stopFlags, int64_t modificationTime);
    void parseStream(std::istream& text, int tabWidth, const StopFlags& stopFlags, uint32_t documentTick);
    void parseStreamIncremental(IncTokenStream& incStream, const StopFlags& stopFlags, std::istream& text, void* view,
                                const EditRange& editRange, int tabWidth);
    bool isStaleParseRequest(std::istream& text, const std::string& path, uint32_t tick, int64_t time);
    static bool startsWithUtf16Mark(std::istream& text);
    void notifyParseStart();
    void notifyParseDone();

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
    antlr::RefAST findAstNodeAt(int line, int column, bool identifiers) const;
    CodeUnit* findCodeUnitAt(int line, int column);

    // Error records.
    void reportDeclarationError(const LSymbol& symbol, const std::string& message);
    void reportErrorAtToken(const antlr::RefToken& token, const std::string& message);

    // Where the parse-started and parse-ended notices go (the main frame); none drops them.
    static void setParseNotificationTarget(QObject* target);
    static std::atomic<uint32_t> parseSequenceCounter;

    PackageOwner* packageManager;
    SourceFileBinding* projectFile;
    String filePath;
    uint32_t codePage = 65001;
    uint32_t lastParseStartTick = 0;
    uint32_t currentParseStartTick = 0;
    uint32_t claimedCheckTick = 0;
    uint32_t reportedParseTick = 0;
    int64_t lastParseStartTime = 0;
    int64_t currentParseStartTime = 0;
    int64_t reportedParseTime = 0;
    bool standalone = false;
    bool openInEditor = false;
    ManualResetEvent parseDoneEvent{true};
    mutable std::recursive_mutex parseMutex;
    int32_t pendingParses = 0;
    bool ownedByEditor = false;
    PackageInfoRef package;
    bool packageDeclared = false;
    SymbolsTable classes;
    RefVector<ClassInfo> anonymousClasses = RefVector<ClassInfo>::allocate();
    std::vector<antlr_improved::RefCount<ImportDeclaration>> imports;
    std::vector<antlr::RefAST> astRoots;
    NodeMap identifierNodes;
    NodeMap callNodes;
    NodeMap assignmentNodes;
    SourceErrorList errors;
    SourceErrorList syntaxErrors;
    SourceErrorList semanticErrors;
    SourceErrorList typeErrors;
    std::atomic<bool> checkInProgress{false};

private:
    void releasePackage(const PackageInfoRef& old);
};

using SourceFileInfoRef = antlr_improved::RefCount<SourceFileInfo>;
