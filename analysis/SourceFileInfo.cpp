#include "analysis/SourceFileInfo.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/TextSnapshot.h"
#include "foundation/CScintillaCtrlIStreamWrapper.h"

#include "JavaTreeParser.hpp"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "foundation/Throwable.h"
#include "parsers/java/IncTokenStream.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/TNode.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "platform/TickClock.h"
#include "platform/WaitWithMessagePump.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <antlr/ANTLRException.hpp>
#include <antlr/CommonToken.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

std::atomic<uint32_t> SourceFileInfo::parseSequenceCounter{0};

namespace {

std::mutex notificationGuard;
QPointer<QObject> notificationTarget;

void postToMainWindow(int message)
{
    QObject* target;
    {
        std::lock_guard<std::mutex> lock(notificationGuard);
        target = notificationTarget.data();
    }
    if (target)
        MessageLayer::post(target, message, 0, 0);
}

std::string hexAddress(const void* p)
{
    std::ostringstream s;
    s << std::hex << reinterpret_cast<quintptr>(p);
    return s.str();
}

int lineOf(const antlr::RefAST& node)
{
    TNode* t = asTNode(node);
    return t ? t->getLine() : 0;
}

uint32_t systemTick()
{
    return static_cast<uint32_t>(TickClock::now());
}

// Holds one side of the model lock from Lock to release or destruction.
template <class Side>
class SideHolder
{
public:
    explicit SideHolder(Side& side) : side(side) {}
    ~SideHolder() { release(); }
    void lock() { held = side.Lock(); }
    void release()
    {
        if (held)
            side.Unlock();
        held = false;
    }
    bool isHeld() const { return held; }

private:
    Side& side;
    bool held = false;
};

SourceErrorList toSourceErrors(std::vector<ParseErrorRecord>& records)
{
    SourceErrorList list;
    list.reserve(records.size());
    for (auto& r : records)
        list.push_back({r.token, r.message});
    return list;
}

} // namespace

SourceFileInfo::SourceFileInfo(PackageOwner* manager, SourceFileBinding* file, const PackageInfoRef& initialPackage)
    : packageManager(manager), projectFile(file), filePath(String::sharedNull()), package(initialPackage)
{
}

SourceFileInfo::~SourceFileInfo()
{
    cleanUpSerialized();
}

void SourceFileInfo::setParseNotificationTarget(QObject* target)
{
    std::lock_guard<std::mutex> lock(notificationGuard);
    notificationTarget = target;
}

// ---------------------------------------------------------------------------------------------
// Path, package and classes

void SourceFileInfo::setFilePath(const String& path)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    assignGuarded(filePath, path);
    assignGuarded(name, path);
}

String SourceFileInfo::getFilePath() const
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return filePath;
}

void SourceFileInfo::setPackageFromDeclaration(const HeaderDeclaration& declaration)
{
    setPackage(QualifiedName(String(declaration.getName())));
}

PackageInfoRef SourceFileInfo::getOrCreatePackage(const QualifiedName& packageName)
{
    if (!packageManager)
        return nullptr;
    return PackageInfoRef(packageManager->findOrCreatePackage(packageName.toString()));
}

void SourceFileInfo::releasePackage(const PackageInfoRef& old)
{
    if (old && old->isEmpty() && packageManager)
        packageManager->removePackageFromModel(old.get());
}

void SourceFileInfo::setPackage(const QualifiedName& packageName)
{
    PackageInfoRef old = package;
    package = getOrCreatePackage(packageName);
    packageDeclared = true;
    if (old && old.get() != package.get())
        releasePackage(old);
    if (package && package.get() != old.get())
        if (auto* manager = dynamic_cast<PackageManager*>(packageManager))
            manager->setPackageHasSources(package->getQualifiedName().toString().toCString(), true);
    if (package && projectFile && !filePath.isNull()) {
        String folder = projectFile->getSourceFolderPath();
        if (!folder.isNull()) {
            assignUnchecked(package->sourceFolder, getParentPathOf(filePath));
            assignUnchecked(package->sourceRootNode, folder);
        }
    }
}

ClassInfoRef SourceFileInfo::declareClass(const ClassInfoRef& given)
{
    ClassInfoRef cls = given;
    if (!cls)
        return cls;
    // A class of a source file never counts as read from a class file.
    cls->fromClassFile = 0;
    if (package)
        cls = package->registerSourceClass(cls);
    if (cls->systemFlag) {
        bool present = false;
        for (const ClassInfoRef& c : anonymousClasses)
            present = present || c.get() == cls.get();
        if (!present)
            anonymousClasses.add(cls);
    } else {
        classes.add(LSymbolRef(cls));
        // A top-level class is kept through its package entry, not through a scope merge.
        cls->generation = GenerationDeclared;
    }
    cls->sourceFile = this;
    cls->sourceFileScope = this;
    if (!filePath.isNull()) {
        cls->setSourcePathText(filePath);
        assignUnchecked(cls->sourceFileName, getFileNameOfPath(filePath));
    }
    return cls;
}

void SourceFileInfo::detachClass(const ClassInfoRef& cls)
{
    if (!cls)
        return;
    if (cls->sourceFile == this) {
        cls->sourceFile = nullptr;
        cls->sourceFileScope = nullptr;
        if (!filePath.isNull())
            cls->setOriginPath(filePath);
    }
    if (cls->package && cls->generation != GenerationTemplate)
        cls->package->unregisterSourceClass(cls);
}

void SourceFileInfo::ageMembers()
{
    ageTableMembers(classes);
}

void SourceFileInfo::removeStaleMembers()
{
    std::vector<LSymbolRef> removed;
    removeStaleTableMembers(classes, &removed);
    for (const LSymbolRef& symbol : removed)
        detachClass(ClassInfoRef(symbol));
}

CodeUnitRef SourceFileInfo::getChildAt(int line, int column)
{
    return findChildAtInTable(classes, line, column, false);
}

// ---------------------------------------------------------------------------------------------
// Clean-up and counters

void SourceFileInfo::cleanUp(bool keepModel)
{
    const uint32_t n = ++parseSequenceCounter;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(parseMutex);
        if (!keepModel) {
            lastParseStartTick = currentParseStartTick = claimedCheckTick = reportedParseTick = 0;
            lastParseStartTime = currentParseStartTime = reportedParseTime = 0;
        }
        checkInProgress = false;
    }
    clearNodeIndex();
    // A manager that is shut down drops its packages itself.
    auto* manager = dynamic_cast<PackageManager*>(packageManager);
    const bool closing = manager && manager->isClosing();
    if (!keepModel && !closing) {
        std::vector<ClassInfoRef> toDetach;
        for (auto& entry : classes)
            toDetach.push_back(ClassInfoRef(entry.second));
        for (const ClassInfoRef& cls : toDetach)
            detachClass(cls);
    }
    if (!keepModel)
        classes.clear();
    if (!closing)
        for (const ClassInfoRef& cls : anonymousClasses)
            detachClass(cls);
    anonymousClasses = RefVector<ClassInfo>::allocate();
    imports.clear();
    releaseImports();
    if (!keepModel) {
        PackageInfoRef old = package;
        package = nullptr;
        releasePackage(old);
    }
    packageDeclared = false;
    errors.clear();
    typeErrors.clear();
    if (!keepModel)
        LogLine(LogCategories::ParseJavaCode, LogLevel::Info)
            << "clean up source-file <" << hexAddress(this) << "> done;  seqId = " << (2 * n + 1);
}

void SourceFileInfo::cleanUpSerialized()
{
    SymbolsLockState& state = getSymbolsLockState();
    SideHolder<SymbolsLockState::SerializeSemaphore> serialize(state.serializeSemaphore());
    serialize.lock();
    cleanUp(false);
}

bool SourceFileInfo::hasNewParseResult()
{
    std::lock_guard<std::recursive_mutex> guard(parseMutex);
    if ((lastParseStartTime != reportedParseTime && lastParseStartTime != 0)
        || (lastParseStartTick != reportedParseTick && lastParseStartTick != 0)) {
        reportedParseTime = lastParseStartTime;
        reportedParseTick = lastParseStartTick;
        return true;
    }
    return false;
}

bool SourceFileInfo::claimParseTick(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> guard(parseMutex);
    if (lastParseStartTick < tick && claimedCheckTick < tick) {
        claimedCheckTick = tick;
        return true;
    }
    return false;
}

void SourceFileInfo::resetParseCounters()
{
    std::lock_guard<std::recursive_mutex> guard(parseMutex);
    lastParseStartTick = currentParseStartTick = claimedCheckTick = reportedParseTick = 0;
    lastParseStartTime = currentParseStartTime = reportedParseTime = 0;
}

bool SourceFileInfo::isAnyStopFlagSet(const StopFlags& flags)
{
    for (auto it = flags.rbegin(); it != flags.rend(); ++it)
        if (*it && (*it)->load())
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Parse notices and entry points

void SourceFileInfo::notifyParseStart()
{
    if (openInEditor)
        postToMainWindow(MessageIds::ParseStarted);
    std::lock_guard<std::recursive_mutex> guard(parseMutex);
    parseDoneEvent.reset();
    ++pendingParses;
    currentParseStartTick = systemTick();
    if (currentParseStartTick == 0)
        currentParseStartTick = 1;
    currentParseStartTime = QDateTime::currentSecsSinceEpoch();
}

void SourceFileInfo::notifyParseDone()
{
    {
        std::lock_guard<std::recursive_mutex> guard(parseMutex);
        const int32_t before = pendingParses--;
        lastParseStartTick = currentParseStartTick;
        lastParseStartTime = currentParseStartTime;
        if (before == 1)
            parseDoneEvent.set();
    }
    postToMainWindow(MessageIds::ParseEnded);
}

bool SourceFileInfo::startsWithUtf16Mark(std::istream& text)
{
    if (!text)
        return false;
    int first = text.get();
    int second = text.peek();
    if (first != std::char_traits<char>::eof())
        text.putback(char(first));
    text.clear();
    return first != std::char_traits<char>::eof() && second != std::char_traits<char>::eof() && first + second == 509;
}

bool SourceFileInfo::isStaleParseRequest(std::istream& text, const std::string& path, uint32_t tick, int64_t time)
{
    bool stale;
    {
        std::lock_guard<std::recursive_mutex> guard(parseMutex);
        stale = (time != 0 && currentParseStartTime != 0 && currentParseStartTime >= time)
            || (tick != 0 && currentParseStartTick != 0 && currentParseStartTick >= tick);
    }
    if (stale) {
        WaitWithMessagePump(parseDoneEvent);
        return true;
    }
    if (!text) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "Parser: Failed to open the input channel - " << path;
        cleanUpSerialized();
        return true;
    }
    return false;
}

void SourceFileInfo::parseFile(int tabWidth, const StopFlags& stopFlags, int64_t modificationTime)
{
    if (isAnyStopFlagSet(stopFlags))
        return;
    String path = getFilePath();
    const std::string pathBytes = path.isNull() ? std::string() : path.toStdString(65001);
    std::ifstream in(pathBytes, std::ios::binary);
    if (in && startsWithUtf16Mark(in))
        return;
    if (isStaleParseRequest(in, pathBytes, 0, modificationTime))
        return;
    parse(in, pathBytes, tabWidth, stopFlags, nullptr, nullptr, nullptr);
}

void SourceFileInfo::parseStream(std::istream& text, int tabWidth, const StopFlags& stopFlags, uint32_t documentTick)
{
    if (startsWithUtf16Mark(text))
        return;
    String path = getFilePath();
    const std::string pathBytes = path.isNull() ? std::string() : path.toStdString(65001);
    if (isStaleParseRequest(text, pathBytes, documentTick, 0))
        return;
    parse(text, pathBytes, tabWidth, stopFlags, nullptr, nullptr, nullptr);
}

void SourceFileInfo::parseStreamIncremental(IncTokenStream& incStream, const StopFlags& stopFlags, std::istream& text,
                                            void* view, const EditRange& editRange, int tabWidth)
{
    if (startsWithUtf16Mark(text))
        return;
    String path = getFilePath();
    parse(text, path.isNull() ? std::string() : path.toStdString(65001), tabWidth, stopFlags, view, &editRange,
          &incStream);
}

// ---------------------------------------------------------------------------------------------
// The parse

void SourceFileInfo::parse(std::istream& text, const std::string& path, int tabWidth, const StopFlags& stopFlags,
                           void* view, const EditRange* editRange, IncTokenStream* incStream)
{
    {
        std::lock_guard<std::recursive_mutex> guard(parseMutex);
        // While an editor owns the file only its incremental parses count.
        if (ownedByEditor && !incStream)
            return;
        notifyParseStart();
    }
    const uint32_t n = ++parseSequenceCounter;
    const uint32_t seqId = 2 * n;
    LogLine(LogCategories::ParseJavaCode, LogLevel::Info) << "Parsing file <" << hexAddress(this) << "> " << path << " seqId=" << seqId << " ";

    SymbolsLockState& state = getSymbolsLockState();
    SideHolder<SymbolsLockState::SerializeSemaphore> serialize(state.serializeSemaphore());
    SideHolder<SymbolsLockState::WriteMutex> write(state.writeMutex());
    JavaParseResult result;
    bool walked = false;
    bool haveTree = false;
    (void)view;

    try {
        JavaParseOptions options;
        options.fileName = path;
        options.tabSize = tabWidth;
        options.stopFlags = &stopFlags;
        if (incStream) {
            serialize.lock();
            write.lock();
            if (auto* documentTokens = dynamic_cast<IncTokenStreamImpl*>(incStream)) {
                // The document's token list re-lexes only around the change and the parser takes
                // over the blocks it left alone.
                IncEdit change;
                if (editRange)
                    change = IncEdit{editRange->start, editRange->words[0], editRange->words[1]}; // start, length, difference
                // A document hands its snapshot through the editor-text stream; other streams
                // are read into one.
                auto* wrapper = dynamic_cast<CScintillaCtrlIStreamWrapper*>(&text);
                auto* snapshot = wrapper ? dynamic_cast<const TextSnapshot*>(&wrapper->source()) : nullptr;
                result = snapshot ? documentTokens->reparse(*snapshot, change, options)
                                  : documentTokens->reparse(TextSnapshot::fromStream(text, tabWidth), change, options);
            } else {
                result = parseJavaIncremental(*incStream, options);
            }
        } else {
            std::string source((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
            result = parseJavaText(source, options);
            serialize.lock();
            write.lock();
        }
        haveTree = true;
        if (!incStream && ownedByEditor && !astRoots.empty()) {
            // The document's own tree wins over a late full parse.
            write.release();
            serialize.release();
            haveTree = false;
        } else if (!write.isHeld()) {
            // The model is shut down: nothing may change it any more.
            haveTree = false;
        } else {
            walked = true;
            if (!result.abortMessage.empty())
                LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "parser exception: " << result.abortMessage;
            JavaTreeParser walker;
            walker.stopFlags = &stopFlags;
            walker.codePage = 65001;
            cleanUp(true);
            astRoots.clear();
            LogLine(LogCategories::ParseJavaCode, LogLevel::Info) << "Updating parsed file; seqId=" << seqId;
            syntaxErrors = toSourceErrors(result.errors);
            ageMembers();
            walker.sourceFile = this;
            walker.walkCompilationUnit(result.tree);
            removeStaleMembers();
        }
    } catch (const antlr::ANTLRException& e) {
        if (walked)
            LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << e.toString();
        else
            LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "parser exception: " << e.toString();
    } catch (const KillThreadException&) {
        // A stop seen before the locks were taken: the clean-up still runs on the serialize
        // side, so that its removals reach the views in a delta.
        if (!serialize.isHeld())
            serialize.lock();
        cleanUp(false);
        haveTree = false;
    } catch (const std::exception& e) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "exception: " << e.what();
    } catch (const char* message) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "exception: " << (message ? message : "");
    } catch (Throwable* t) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "exception: " << (t ? t->toString().toCString() : QString());
        delete t;
    } catch (...) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "exception: unknown";
    }

    try {
        if (haveTree && result.tree)
            astRoots.push_back(result.tree);
        if (incStream && projectFile && projectFile->hasOpenDocument()) {
            projectFile->expandChangedRangeToBlock(2);
            projectFile->expandChangedRangeToBlock(3);
        }
    } catch (...) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "exception: unknown";
    }
    write.release();
    serialize.release();
    notifyParseDone();
    LogLine(LogCategories::ParseJavaCode, LogLevel::Info) << "Parse file finished; seqId=" << seqId;
}

// ---------------------------------------------------------------------------------------------
// Header, imports, node index and error records

void SourceFileInfo::finishHeader()
{
    if (!packageDeclared)
        setPackage(QualifiedName(String::emptyString()));
    if (openInEditor && packageManager)
        packageManager->startLoaders();
}

void SourceFileInfo::resolveImportDeclaration(const antlr_improved::RefCount<ImportDeclaration>& declaration)
{
    if (!declaration)
        return;
    // Kept for the model dump only; resolution copies what it keeps.
    imports.push_back(declaration);
    resolveImport(*declaration);
}

void SourceFileInfo::indexMatchedNode(const antlr::RefAST& node, CodeUnit* currentUnit)
{
    if (!node)
        return;
    const int t = node->getType();
    switch (t) {
    case JavaTokenTypes::SUPER_CTOR_CALL:
    case JavaTokenTypes::CTOR_CALL:
        if (ClassInfo* cls = currentUnit ? currentUnit->getEnclosingClass() : nullptr)
            cls->addNodeRef(t == JavaTokenTypes::SUPER_CTOR_CALL ? 1 : 0, node.get());
        identifierNodes[lineOf(node)].push_back(node);
        break;
    case JavaTokenTypes::IDENT:
        indexIdentifierNode(node);
        identifierNodes[lineOf(node)].push_back(node);
        break;
    case JavaTokenTypes::LABEL_IDENT:
    case JavaTokenTypes::LITERAL_super:
    case JavaTokenTypes::LITERAL_class:
    case JavaTokenTypes::LITERAL_this:
    case JavaTokenTypes::STRING_LITERAL:
        identifierNodes[lineOf(node)].push_back(node);
        break;
    case JavaTokenTypes::ASSIGN:
    case JavaTokenTypes::PLUS_ASSIGN:
        assignmentNodes[lineOf(node)].push_back(node);
        [[fallthrough]];
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::TYPECAST:
    case JavaTokenTypes::LITERAL_new:
        if (TNode* tn = asTNode(node))
            if (int endLine = tn->getEndLine())
                callNodes[endLine].push_back(node);
        break;
    default:
        break;
    }
}

void SourceFileInfo::clearNodeIndex()
{
    for (const auto& line : identifierNodes)
        for (const antlr::RefAST& node : line.second)
            if (node->getType() == JavaTokenTypes::IDENT)
                unindexIdentifierNode(node);
    identifierNodes.clear();
    callNodes.clear();
    assignmentNodes.clear();
    for (auto& entry : classes)
        if (auto* cls = dynamic_cast<ClassInfo*>(entry.second.get())) {
            cls->nodeSets[0].clear();
            cls->nodeSets[1].clear();
        }
    for (const ClassInfoRef& cls : anonymousClasses) {
        cls->nodeSets[0].clear();
        cls->nodeSets[1].clear();
    }
    astRoots.clear();
}

antlr::RefAST SourceFileInfo::findAstNodeAt(int line, int column, bool identifiers) const
{
    const NodeMap& map = identifiers ? identifierNodes : callNodes;
    auto it = map.find(line);
    if (it == map.end())
        return antlr::RefAST();
    for (const antlr::RefAST& node : it->second) {
        if (identifiers) {
            const int c = asTNode(node) ? asTNode(node)->getColumn() : 0;
            const int t = node->getType();
            const int slack = (t == JavaTokenTypes::CTOR_CALL || t == JavaTokenTypes::SUPER_CTOR_CALL) ? 1 : 0;
            const int length = int(QString::fromUtf8(node->getText().c_str()).size());
            if (lineOf(node) == line && c <= column + slack && c + length >= column)
                return node;
        } else if (TNode* tn = asTNode(node)) {
            if (tn->getEndLine() == line && tn->getEndColumn() == column)
                return node;
        }
    }
    return antlr::RefAST();
}

CodeUnit* SourceFileInfo::findCodeUnitAt(int line, int column)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    CodeUnit* unit = getScopeRootAt(line, column);
    CodeUnitRef keep;
    while (unit) {
        CodeUnitRef child = unit->getChildAt(line, column);
        if (!child || child.get() == unit)
            break;
        keep = child;
        unit = child.get();
    }
    return unit;
}

void SourceFileInfo::reportDeclarationError(const LSymbol& symbol, const std::string& message)
{
    antlr::RefToken token(new antlr::CommonToken(0, symbol.getDisplayName().toStdString(65001)));
    token->setLine(symbol.getLine());
    token->setColumn(symbol.getColumn());
    errors.push_back({token, message});
}

void SourceFileInfo::reportErrorAtToken(const antlr::RefToken& token, const std::string& message)
{
    errors.push_back({token, message});
}
