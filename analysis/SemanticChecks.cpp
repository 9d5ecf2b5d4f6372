// The semantic checks of a source file: every identifier the tree walker indexed is resolved
// once more, names that resolve to nothing and methods declared without a result type become
// semantic errors. An editor checks only the lines changed since its last check, in time
// slices that give the code-model lock back so that a newer parse of the same file can run.

#include "analysis/SourceFileInfo.h"

#include "analysis/CorePackagesWait.h"
#include "analysis/ExpressionTyping.h"

#include "JavaTokenTypes.hpp"
#include "codemodel/ExpressionType.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "parsers/java/TNode.h"
#include "platform/WaitWithMessagePump.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

namespace {

constexpr int WholeFileLastLine = 2147483647;
// The first slice of an editor's partial check is longer: a typical edit finishes in it.
constexpr int64_t FirstPartialSliceMs = 500;
constexpr int64_t FirstSliceMs = 50;
constexpr int64_t SliceMs = 20;
constexpr size_t EntriesPerClockTest = 1000;

// The owner's stop flag is watched for one run only; the caller's list is left as it came.
class RunStopFlag
{
public:
    RunStopFlag(SourceFileInfo::StopFlags& flags, const std::atomic<bool>* flag) : flags(flags), flag(flag)
    {
        if (flag)
            flags.push_back(flag);
    }
    ~RunStopFlag()
    {
        if (!flag)
            return;
        auto it = std::find(flags.rbegin(), flags.rend(), flag);
        if (it != flags.rend())
            flags.erase(std::next(it).base());
    }
    RunStopFlag(const RunStopFlag&) = delete;
    RunStopFlag& operator=(const RunStopFlag&) = delete;

private:
    SourceFileInfo::StopFlags& flags;
    const std::atomic<bool>* flag;
};

class CheckMutexHolder
{
public:
    explicit CheckMutexHolder(RecursiveTimedMutex& mutex) : mutex(mutex), held(WaitWithMessagePump(mutex)) {}
    ~CheckMutexHolder()
    {
        if (held)
            mutex.unlock();
    }
    bool isHeld() const { return held; }
    CheckMutexHolder(const CheckMutexHolder&) = delete;
    CheckMutexHolder& operator=(const CheckMutexHolder&) = delete;

private:
    RecursiveTimedMutex& mutex;
    const bool held;
};

// When the pass next gives the lock back: after the first slice, then every SliceMs.
class SliceClock
{
public:
    explicit SliceClock(int64_t firstSliceMs) : limitMs(firstSliceMs) {}
    bool isDue() const { return elapsedMs() > limitMs; }
    int64_t elapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }
    void restart()
    {
        start = std::chrono::steady_clock::now();
        limitMs = SliceMs;
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t limitMs;
};

int tokenLine(const SourceError& error)
{
    return error.token ? error.token->getLine() : 0;
}

// Whether the node is the name in the method's own declaration (a call of the method
// resolves to it as well, but the fault lies in the declaration).
bool isDeclarationName(const antlr::RefAST& node, const MethodInfo& method, const SourceFileInfo& file)
{
    TNode* t = asTNode(node);
    return t && method.getSourceFile() == &file && t->getLine() == method.line && t->getColumn() == method.column;
}

} // namespace

bool SourceFileInfo::checkSemantics(StopFlags& stopFlags, bool interactive)
{
    const uint32_t seqId = 2 * ++parseSequenceCounter;
    const String pathText = getFilePath();
    const std::string path = pathText.isNull() ? std::string() : pathText.toStdString(CodePageUtf8);
    RunStopFlag ownerFlag(stopFlags, projectFile ? projectFile->getOwnerStopFlag() : nullptr);
    if (!interactive && parseState.isOwnedByEditor()) {
        LogLine(LogCategories::JavaEditor, LogLevel::Info)
            << "Adv. error checking for " << path << " skip, seqId=" << seqId << " ";
        return false;
    }
    LogLine(LogCategories::JavaEditor, LogLevel::Info)
        << "Adv. error checking for " << path << " start, seqId=" << seqId << " ";

    CheckMutexHolder runLock(checkMutex);
    {
        // A parse reads the flag under parseMutex when it announces itself and under the
        // model lock when it walks the header.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        parseState.setOpenInEditor(interactive);
    }
    checkInProgress = true;
    if (!interactive)
        resolveImports(stopFlags);

    waitForCorePackages(packageManager, stopFlags);

    runCheckPass(stopFlags, interactive);
    checkInProgress = false;

    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (lock.isLocked()) {
            resolutionCache.clear();
            errorLists.mergeChecksIntoCombined();
        }
    }
    LogLine(LogCategories::JavaEditor, LogLevel::Info)
        << "Adv. error checking for " << path << " finish; seqId = " << seqId;
    return true;
}

bool SourceFileInfo::runCheckPass(StopFlags& stopFlags, bool interactive)
{
    SourceFileBinding* doc = interactive && projectFile && projectFile->hasOpenDocument() ? projectFile : nullptr;
    if (!interactive && parseState.isOwnedByEditor())
        return false;

    auto lastParseTick = [this]() { return parseState.lastParseStartTick(); };
    SourceErrorList& semanticErrors = errorLists.semantic();

    bool completed = true;
    for (const int p : {2, 4}) {
        if (p == 4 && !(interactive && completed))
            break;
        SourceFileBinding::ChangedLines range{1, WholeFileLastLine, 0};
        if (doc) {
            range = doc->takeChangedRange(p);
            if (range.first == -1)
                continue;
        }
        // Lines taken from the document go back to it whole when they are not checked.
        auto giveBack = [&](int from) {
            if (doc && from >= 1 && from <= range.last)
                doc->addChangedLines(from, range.last);
        };

        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (!lock.isLocked()) {
            giveBack(range.first);
            return false;
        }
        // Valid while nobody else holds the lock: kept over the breaks no other hold came into.
        LookupMemo lookups;
        checkFirstLine = range.first;
        checkLastLine = range.last;
        checkRangeExtra = range.extra;
        const uint32_t g = lastParseTick();
        if (!packageManager || isAnyStopFlagSet(stopFlags)) {
            giveBack(range.first);
            return false;
        }

        const bool whole = (checkFirstLine == 1 && checkLastLine == WholeFileLastLine) || identifierNodes.empty();
        bool everyEntry = false;
        if (whole || !checkPassComplete) {
            if (doc && !identifierNodes.empty()) {
                const int lineCount = doc->getDocumentLineCount();
                checkLastLine = lineCount > 0 ? lineCount : WholeFileLastLine;
                range.last = checkLastLine;
            } else {
                everyEntry = true;
            }
        }

        SliceClock clock(p == 2 && !whole ? FirstPartialSliceMs : FirstSliceMs);

        // Old errors of what this pass visits.
        if (whole || everyEntry) {
            semanticErrors.clear();
        } else {
            size_t kept = 0;
            size_t i = 0;
            for (; i < semanticErrors.size(); ++i) {
                if (i > 0 && i % EntriesPerClockTest == 0 && clock.elapsedMs() > SliceMs) {
                    clock.restart();
                    if (!checkInProgress)
                        break;
                }
                const int line = tokenLine(semanticErrors[i]);
                if (line < checkFirstLine || line > checkLastLine) {
                    if (kept != i)
                        semanticErrors[kept] = std::move(semanticErrors[i]);
                    ++kept;
                }
            }
            for (; i < semanticErrors.size(); ++i, ++kept)
                if (kept != i)
                    semanticErrors[kept] = std::move(semanticErrors[i]);
            semanticErrors.resize(kept);
        }
        checkPassComplete = true;

        // The lines to visit in order. The map itself is only read while the lock is held and
        // the tree it indexes is the one the pass started on.
        std::vector<int> lines;
        lines.reserve(identifierNodes.size());
        for (const auto& entry : identifierNodes)
            if (everyEntry || (entry.first >= checkFirstLine && entry.first <= checkLastLine))
                lines.push_back(entry.first);
        std::sort(lines.begin(), lines.end());
        const antlr::AST* root = astRoots.empty() ? nullptr : astRoots.front().get();

        // Whether the pass may go on (not cancelled, stopped, taken over by the editor or
        // overtaken by a newer parse); asked with the lock held.
        auto passGoesOn = [&]() {
            const uint32_t tick = lastParseTick();
            const antlr::AST* currentRoot = astRoots.empty() ? nullptr : astRoots.front().get();
            return checkInProgress && !isAnyStopFlagSet(stopFlags) && parseState.isOwnedByEditor() == interactive && tick == g
                && tick != 0 && currentRoot == root;
        };
        // Gives the lock to other threads when the slice is over and one of them waits for it;
        // false when the pass must stop (lock lost, or passGoesOn says so).
        SymbolsLockState& lockState = getSymbolsLockState();
        auto yieldIfDue = [&]() {
            if (!clock.isDue())
                return true;
            clock.restart();
            if (!lockState.hasWaiters())
                return passGoesOn();
            lookups.noteRelease();
            lock.unlock();
            // The model lock hands itself to no waiter: without a pause the pass would take it
            // straight back and a parse waiting for it would never run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!lock.relock())
                return false;
            lookups.noteRetake();
            return passGoesOn();
        };

        int resumeLine = -1;
        for (const int line : lines) {
            if (!yieldIfDue()) {
                resumeLine = line;
                break;
            }
            auto it = identifierNodes.find(line);
            if (it == identifierNodes.end())
                continue;
            const size_t count = it->second.size();
            for (size_t k = 0; k < count && resumeLine < 0; ++k) {
                if (!yieldIfDue()) {
                    resumeLine = line;
                    break;
                }
                const antlr::RefAST node = identifierNodes.find(line)->second[k];
                if (node && node->getType() == JavaTokenTypes::IDENT)
                    checkIdentifierNode(node);
            }
            if (resumeLine >= 0)
                break;
        }

        if (resumeLine < 0) {
            checkPassComplete = true;
        } else {
            completed = false;
            if (doc) {
                giveBack(resumeLine);
            } else if (lock.isLocked()) {
                checkPassComplete = false;
                semanticErrors.clear();
            }
        }
        lookups.clear();
        lock.unlock();
        if (!interactive || !completed)
            return completed;
    }
    return completed;
}

void SourceFileInfo::checkIdentifierNode(const antlr::RefAST& node)
{
    // The package clause declares its package; its names are never undeclared.
    TNode* up = asTNode(node) ? asTNode(node)->getParent() : nullptr;
    while (up && up->getType() == JavaTokenTypes::DOT)
        up = up->getParent();
    if (up && up->getType() == JavaTokenTypes::PACKAGE_DEF)
        return;
    ExpressionType e;
    evaluateExpressionType(node, e);
    bool packagePrefix = false;
    LSymbolRef symbol = resolveReferencedSymbol(e, node, nullptr, &packagePrefix, &resolutionCache);
    if (!symbol) {
        if (!packagePrefix)
            reportSemanticError(node, "undeclared identifier: " + node->getText());
        return;
    }
    if (!(symbol->getKind() & CodeUnit::KindMethod))
        return;
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (method && !method->isConstructor() && method->resultType.toString().length() == 0
        && isDeclarationName(node, *method, *this))
        reportSemanticError(node, "missing return type: " + node->getText());
}
