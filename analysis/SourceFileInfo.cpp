#include "analysis/SourceFileInfo.h"
#include "foundation/RegularFile.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/MemberPlaces.h"
#include "analysis/ModelLockSide.h"
#include "analysis/ParseExceptionLog.h"
#include "analysis/TextSnapshot.h"
#include "foundation/TextConversions.h"

#include "JavaTreeParser.hpp"
#include "codemodel/ClassEntry.h"
#include "codemodel/Delta.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "foundation/Throwable.h"
#include "parsers/java/IncTokenStream.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/TNode.h"


#include <QFile>

#include <antlr/ANTLRException.hpp>
#include <antlr/CommonToken.hpp>

#include <algorithm>
#include <sstream>
#include <utility>

std::atomic<uint32_t> SourceFileInfo::parseSequenceCounter{0};

namespace {

int lineOf(const antlr::RefAST& node)
{
    TNode* t = asTNode(node);
    return t ? t->getLine() : 0;
}

// A line's list starts with room for this many nodes: most lines hold a few, and a list grown
// one node at a time took three or four blocks per line of a large file.
constexpr size_t NodesPerLineStart = 4;

void addToLine(SourceFileInfo::NodeMap& map, int line, const antlr::RefAST& node)
{
    std::vector<antlr::RefAST>& nodes = map[line];
    if (nodes.capacity() == 0)
        nodes.reserve(NodesPerLineStart);
    nodes.push_back(node);
}

// The lexer's reports (characters no token takes, bad escapes) and then the parser's, as a
// plain parse lists them.
SourceErrorList toSourceErrors(const JavaParseResult& result)
{
    SourceErrorList list;
    list.reserve(result.lexerErrors.size() + result.errors.size());
    for (const auto& r : result.lexerErrors)
        list.push_back({r.token, r.message});
    for (const auto& r : result.errors)
        list.push_back({r.token, r.message});
    return list;
}

} // namespace

SourceFileInfo::SourceFileInfo(PackageOwner* manager, SourceFileBinding* file, const PackageInfoRef& initialPackage)
    : packageManager(manager), projectFile(file), filePath(String::sharedNull()), package(initialPackage),
      referenceIndex(dynamic_cast<PackageManager*>(manager))
{
}

SourceFileInfo::~SourceFileInfo()
{
    cleanUpSerialized();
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

namespace {

// "duplicated declaration: " at a top-level class that another live declaration of its package
// already holds (given: the class as the walker made it, kept: what the package answered).
void reportDuplicateClass(SourceFileInfo& file, const ClassInfoRef& given, const ClassInfoRef& kept)
{
    // A top-level class whose name another live declaration holds: the package keeps the new
    // one beside the first, and this file hears of it. The same file parsed into another object
    // (the editor's copy) is no second declaration.
    if (!kept || kept->systemFlag || !file.getPackage())
        return;
    if (CodeUnit* around = given ? given->parent : kept->parent; around && around != &file && !dynamic_cast<PackageInfo*>(around))
        return; // a nested or local class
    const ClassEntryRef entry = file.getPackage()->findEntryOfClass(kept);
    const ClassInfoRef first = entry ? entry->details : ClassInfoRef();
    if (!first || first.get() == kept.get() || first->fromClassFile || first->generation != GenerationDeclared)
        return;
    SourceFileInfo* other = first->getSourceFile();
    if (other && other != &file && !other->filePath.isNull() && !file.filePath.isNull() && other->filePath.equals(file.filePath))
        return;
    file.reportDeclarationError(given ? *given : *kept, "duplicated declaration: " + kept->getSymbolName().toStdString(CodePageUtf8));
}

} // namespace

ClassInfoRef SourceFileInfo::declareClass(const ClassInfoRef& given)
{
    ClassInfoRef cls = given;
    if (!cls)
        return cls;
    // A class of a source file never counts as read from a class file.
    cls->fromClassFile = 0;
    if (package) {
        cls = package->registerSourceClass(cls);
        reportDuplicateClass(*this, given, cls);
    }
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

std::vector<QString> SourceFileInfo::importKeys() const
{
    std::vector<QString> keys;
    keys.reserve(imports.size());
    for (const auto& declaration : imports)
        if (declaration)
            keys.push_back((declaration->isStatic ? QStringLiteral("static ") : QString()) + declaration->getName());
    return keys;
}

bool SourceFileInfo::declaresTheSameClasses(const DeclaredClasses& declared) const
{
    if (declared.package != package.get() || declared.imports != importKeys())
        return false;
    // The class names stand in the list before their members, which begin with a space.
    auto name = declared.names.begin();
    for (const auto& entry : classes) {
        while (name != declared.names.end() && name->startsWith(QLatin1Char(' ')))
            ++name;
        if (name == declared.names.end() || *name != entry.first.name)
            return false;
        ++name;
    }
    while (name != declared.names.end() && name->startsWith(QLatin1Char(' ')))
        ++name;
    return name == declared.names.end();
}

SourceFileInfo::DeclaredClasses SourceFileInfo::declaredClasses() const
{
    DeclaredClasses declared;
    declared.package = package.get();
    declared.imports = importKeys();
    for (const auto& entry : classes) {
        declared.names.push_back(entry.first.name);
        const auto* cls = dynamic_cast<const ClassInfo*>(entry.second.get());
        if (!cls)
            continue;
        // A member renamed, added, removed or retyped changes what other files resolve.
        const size_t first = declared.names.size();
        for (const auto& field : cls->fields)
            if (const auto* f = dynamic_cast<const FieldInfo*>(field.second.get()))
                declared.names.push_back(QStringLiteral(" ") + f->name.toCString() + QLatin1Char(':') + f->type.toString().toCString());
        for (const auto& method : cls->methods)
            if (const auto* m = dynamic_cast<const MethodInfo*>(method.second.get()))
                declared.names.push_back(QStringLiteral(" ") + m->getSignatureKey().toCString() + QLatin1Char(':')
                                         + m->resultType.toString().toCString());
        std::sort(declared.names.begin() + std::ptrdiff_t(first), declared.names.end());
    }
    return declared;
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

void SourceFileInfo::cleanUp(bool keepModel, bool keepNodeIndex)
{
    const uint32_t n = ++parseSequenceCounter;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    lastDeclared.reset();
    if (!keepModel)
        parseState.resetCounters();
    checkInProgress = false;
    if (keepModel && keepNodeIndex)
        astRoots.clear();
    else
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
    errorLists.clearForWalk();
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
    return parseState.hasNewParseResult();
}

bool SourceFileInfo::claimParseTick(uint32_t tick)
{
    return parseState.claimParseTick(tick);
}

void SourceFileInfo::resetParseCounters()
{
    parseState.resetCounters();
}

bool SourceFileInfo::isAnyStopFlagSet(const StopFlags& flags)
{
    for (auto it = flags.rbegin(); it != flags.rend(); ++it)
        if (*it && (*it)->load())
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Parse notices and the entry

void SourceFileInfo::setParseNotificationSink(ParseNotificationSink* sink)
{
    notices.store(sink ? sink : &ParseNotificationSink::quiet());
}

bool SourceFileInfo::notifyParseStart(bool incremental, uint32_t textTick, SourceParseState::Ticket& ticket)
{
    if (!parseState.tryBegin(incremental, textTick, ticket))
        return false;
    if (parseState.isOpenInEditor())
        notices.load()->parseStarted();
    return true;
}

void SourceFileInfo::notifyParseDone(const SourceParseState::Ticket& ticket, SourceParseState::Outcome outcome)
{
    parseState.finish(ticket, outcome);
    notices.load()->parseEnded();
}

bool SourceFileInfo::startsWithUtf16Mark(const std::string& text)
{
    return text.size() >= 2 && static_cast<unsigned char>(text[0]) + static_cast<unsigned char>(text[1]) == 509;
}

bool SourceFileInfo::isStaleParseRequest(uint32_t tick, int64_t time)
{
    if (!parseState.coversRequest(tick, time))
        return false;
    parseState.waitUntilIdle();
    return true;
}

void SourceFileInfo::parse(const SourceParseInput& input)
{
    const std::string pathBytes = input.path().toStdString();
    if (const TextSnapshot* text = input.text()) {
        if (startsWithUtf16Mark(text->bytes()))
            return;
        // A full parse of a document is skipped when a parse of a newer text already started.
        if (!input.isIncremental() && isStaleParseRequest(input.documentTick(), 0))
            return;
        run(*text, pathBytes, input);
        return;
    }
    // From disk: only a parse that no newer one covers reads the file.
    if (isAnyStopFlagSet(input.stopFlags()))
        return;
    // Only a regular file within the parsers' limit is read: a pipe never blocks the parse
    // thread, a device is never read without end.
    RegularFile file;
    QByteArray all;
    const bool read = file.open(input.path()) && file.readAll(all);
    if (all.size() >= 2 && startsWithUtf16Mark(all.left(2).toStdString()))
        return;
    if (isStaleParseRequest(0, input.fileModificationTime()))
        return;
    if (!read) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "Parser: Failed to open the input channel - " << pathBytes
                                                               << " (" << file.error().toStdString() << ")";
        cleanUpSerialized();
        return;
    }
    run(TextSnapshot(std::string(all.constData(), static_cast<size_t>(all.size())), input.tabWidth()), pathBytes, input);
}

// ---------------------------------------------------------------------------------------------
// The parse

void SourceFileInfo::run(const TextSnapshot& text, const std::string& path, const SourceParseInput& input)
{
    // While an editor owns the file only its incremental parses count.
    SourceParseState::Ticket ticket;
    if (!notifyParseStart(input.isIncremental(), text.tick(), ticket))
        return;
    const StopFlags& stopFlags = input.stopFlags();
    // Set again only when this parse's tree is walked.
    const IncTokenStreamImpl* tokensWalkedBefore = std::exchange(tokensOfLastWalk, nullptr);
    const uint32_t n = ++parseSequenceCounter;
    const uint32_t seqId = 2 * n;
    LogLine(LogCategories::ParseJavaCode, LogLevel::Info) << "Parsing file <" << hexAddress(this) << "> " << path << " seqId=" << seqId << " ";

    SymbolsLockState& state = getSymbolsLockState();
    SideHolder<SymbolsLockState::SerializeSemaphore> serialize(state.serializeSemaphore());
    SideHolder<SymbolsLockState::WriteMutex> write(state.writeMutex());
    JavaParseResult result;
    // The parse's tree and error records share nodes and tokens with the model (and, for a
    // document, with its token list), and their reference counts are not atomic: this parse's
    // own references go while the model is still locked, or they would race with a check or
    // the next parse copying or dropping the same ones on another thread.
    const auto dropSharedParts = [&result] {
        result.tree = antlr::RefAST();
        result.errors.clear();
        result.lexerErrors.clear();
    };
    bool walked = false;
    bool haveTree = false;
    SourceParseState::Outcome outcome = SourceParseState::Outcome::ReadItsText;

    try {
        JavaParseOptions options;
        options.fileName = path;
        options.tabSize = input.tabWidth();
        options.stopFlags = &stopFlags;
        if (IncTokenStreamImpl* documentTokens = input.documentTokens()) {
            serialize.lock();
            write.lock();
            // The document's token list re-lexes only around the change and the parser takes
            // over the blocks it left alone.
            result = documentTokens->reparse(text, input.pendingEdit(), options);
        } else {
            if (const std::shared_ptr<JavaParseResult>& parsed = input.parsedSyntax()) {
                result = std::move(*parsed);
                parsed->tree = antlr::RefAST();
            } else
                result = parseJavaText(text.bytes(), options);
            serialize.lock();
            write.lock();
        }
        haveTree = true;
        if ((!input.isIncremental() && parseState.isOwnedByEditor() && !astRoots.empty()) || !claimModel(ticket)) {
            // The document's own tree wins over a late full parse, and so does the result of a
            // parse of a newer text that overtook this one.
            dropSharedParts();
            write.release();
            serialize.release();
            haveTree = false;
            outcome = SourceParseState::Outcome::KeptTheModel;
        } else if (!write.isHeld()) {
            // The model is shut down: nothing may change it any more.
            haveTree = false;
            outcome = SourceParseState::Outcome::KeptTheModel;
        } else {
            walked = true;
            if (!result.abortMessage.empty())
                LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "parser exception: " << result.abortMessage;
            JavaTreeParser walker;
            walker.stopFlags = &stopFlags;
            walker.codePage = CodePageUtf8;
            std::optional<DeclaredClasses> known = std::exchange(lastDeclared, std::nullopt);
            cleanUp(true, true);
            astRoots.clear();
            LogLine(LogCategories::ParseJavaCode, LogLevel::Info) << "Updating parsed file; seqId=" << seqId;
            errorLists.syntax() = toSourceErrors(result);
            DeclaredClasses before = known ? std::move(*known) : declaredClasses();
            const uint64_t recordsBefore = deltaMemberRecordCount();
            ageMembers();
            walker.sourceFile = this;
            walkingOwnClasses = true;
            ownPackageStaticImports.clear();
            struct OwnClassesWalk
            {
                SourceFileInfo& file;
                ~OwnClassesWalk() { file.walkingOwnClasses = false; }
            } walk{*this};
            WalkedBodies::EditLines editLines;
            const IncEdit& edit = input.pendingEdit();
            if (input.documentTokens() && input.documentTokens() == tokensWalkedBefore && text.tabWidth() == tabWidthOfLastWalk
                && !edit.isEmpty()) {
                const int length = int(text.length());
                editLines.first = text.lineFromPosition(std::clamp(edit.start, 0, length)) + 1;
                editLines.last = text.lineFromPosition(std::clamp(edit.start + edit.length, 0, length)) + 1;
            }
            walkedBodies.beginWalk(result.tree, nodeMaps(), int(text.lineStarts().size()), editLines);
            tokensOfLastWalk = input.documentTokens();
            tabWidthOfLastWalk = text.tabWidth();
            struct PartsWalk
            {
                SourceFileInfo& file;
                ~PartsWalk() { file.walkedBodies.endWalk(file.nodeMaps()); }
            } parts{*this};
            walker.walkCompilationUnit(result.tree);
            resolveOwnPackageStaticImports();
            removeStaleMembers();
            // Another file that names a class of this one reads differently now. A walk that
            // added, removed and changed no member and removed no class, that left the same class
            // names, in the same package under the same imports, declared what the last one did.
            if (known && deltaMemberRecordCount() == recordsBefore && declaresTheSameClasses(before)) {
                lastDeclared = std::move(before);
            } else {
                DeclaredClasses after = declaredClasses();
                if (packageManager && after != before)
                    packageManager->noteSourceClassesChanged();
                lastDeclared = std::move(after);
            }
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
    } catch (...) {
        logCurrentParseException(LogCategories::ParseJavaCode);
    }

    try {
        if (haveTree && result.tree)
            astRoots.push_back(result.tree);
        if (input.isIncremental() && projectFile && projectFile->hasOpenDocument()) {
            projectFile->expandChangedRangeToBlock(2);
            projectFile->expandChangedRangeToBlock(3);
        }
    } catch (...) {
        LogLine(LogCategories::ParseJavaCode, LogLevel::Error) << "exception: unknown";
    }
    if (write.isHeld())
        dropSharedParts();
    write.release();
    serialize.release();
    notifyParseDone(ticket, outcome);
    LogLine(LogCategories::ParseJavaCode, LogLevel::Info) << "Parse file finished; seqId=" << seqId;
}

// ---------------------------------------------------------------------------------------------
// Header, imports, node index and error records

void SourceFileInfo::finishHeader()
{
    if (!packageDeclared)
        setPackage(QualifiedName(String::emptyString()));
    if (parseState.isOpenInEditor() && packageManager)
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
    NodeIndexRecord& part = walkedBodies.current();
    const auto add = [&](NodeMap& map, NodeIndexRecord::MapKind kind, int line) {
        addToLine(map, line, node);
        part.addNode(kind, line, node);
    };
    switch (t) {
    case JavaTokenTypes::SUPER_CTOR_CALL:
    case JavaTokenTypes::CTOR_CALL:
        if (ClassInfo* cls = currentUnit ? currentUnit->getEnclosingClass() : nullptr) {
            const int set = t == JavaTokenTypes::SUPER_CTOR_CALL ? 1 : 0;
            cls->addNodeRef(set, node.get());
            part.addConstructorCall(cls, set, node.get());
        }
        add(identifierNodes, NodeIndexRecord::Identifiers, lineOf(node));
        break;
    case JavaTokenTypes::IDENT:
        indexIdentifierNode(node);
        add(identifierNodes, NodeIndexRecord::Identifiers, lineOf(node));
        break;
    case JavaTokenTypes::LABEL_IDENT:
    case JavaTokenTypes::LITERAL_super:
    case JavaTokenTypes::LITERAL_class:
    case JavaTokenTypes::LITERAL_this:
    case JavaTokenTypes::STRING_LITERAL:
        add(identifierNodes, NodeIndexRecord::Identifiers, lineOf(node));
        break;
    case JavaTokenTypes::ASSIGN:
    case JavaTokenTypes::PLUS_ASSIGN:
        add(assignmentNodes, NodeIndexRecord::Assignments, lineOf(node));
        [[fallthrough]];
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::TYPECAST:
    case JavaTokenTypes::LITERAL_new:
        if (TNode* tn = asTNode(node))
            if (int endLine = tn->getEndLine())
                add(callNodes, NodeIndexRecord::Calls, endLine);
        break;
    default:
        break;
    }
}

void SourceFileInfo::clearNodeIndex()
{
    std::vector<const antlr::AST*> identifiers;
    for (const auto& line : identifierNodes)
        for (const antlr::RefAST& node : line.second)
            if (node->getType() == JavaTokenTypes::IDENT)
                identifiers.push_back(node.get());
    unindexIdentifierNodes(identifiers);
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
    walkedBodies.clear();
    astRoots.clear();
}

NodeIndexRecord::Maps SourceFileInfo::nodeMaps()
{
    return NodeIndexRecord::Maps{{&identifierNodes, &callNodes, &assignmentNodes},
                                 [this](const std::vector<const antlr::AST*>& nodes) { unindexIdentifierNodes(nodes); }};
}

void SourceFileInfo::beginMemberWalk(const antlr::RefAST& member, int depth)
{
    walkedBodies.beginMember(member, depth);
}

void SourceFileInfo::endMemberWalk()
{
    walkedBodies.endMember();
}

void SourceFileInfo::setMemberWalkDeclared(const LSymbolRef& symbol)
{
    walkedBodies.setDeclared(symbol);
}

bool SourceFileInfo::keepMemberWalk(const antlr::RefAST& member, CodeUnit* owner, int depth)
{
    int lineShift = 0;
    LSymbol* declared = walkedBodies.keptMember(member, depth, nodeMaps(), lineShift);
    // Still its class's member, aged by this walk like every member of the class.
    if (!declared || !owner || declared->parent != owner || declared->generation != GenerationAged)
        return false;
    auto* method = dynamic_cast<MethodInfo*>(declared);
    if (!method)
        return false;
    MemberPlaces::shift(*method, lineShift);
    walkedBodies.keep(member);
    // What declaring it again would do to a member that did not change.
    declared->generation = GenerationDeclared;
    return true;
}

void SourceFileInfo::spoilWalkPart()
{
    walkedBodies.current().spoil();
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
    antlr::RefToken token(new antlr::CommonToken(0, symbol.getDisplayName().toStdString(CodePageUtf8)));
    token->setLine(symbol.getLine());
    token->setColumn(symbol.getColumn());
    errorLists.combined().push_back({token, message});
    spoilWalkPart();
}

void SourceFileInfo::reportErrorAtToken(const antlr::RefToken& token, const std::string& message)
{
    errorLists.combined().push_back({token, message});
    spoilWalkPart();
}
