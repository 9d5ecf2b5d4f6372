/*
 * Gathers the methods tied to a given one by overriding, by walking the class hierarchy from its
 * class. collect sets the target and the start; walk goes to a class's supertypes first, then to
 * its subtypes if the class counts as related, and collectFromClass picks up methods of the
 * target's name on the way. With sameSignature these are only candidates, which addFamily sorts
 * out after the walk because it needs all walked classes. collect does not clear the marks and
 * results, so a second call on one object would start from those of the first.
 */
#include "refactor/OverrideCollector.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"

namespace {

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

void addSubtypesOf(ClassInfo* cls, ClassInfo* parent, std::vector<ClassInfoRef>& out)
{
    if (!cls)
        return;
    // A class is added at most once: its interfaces are tried only when the superclass is not the
    // parent, and the first match ends the loop.
    if (cls->getSuperclass().get() == parent) {
        out.emplace_back(cls);
    } else {
        for (const QualifiedName& name : cls->interfaces)
            if (cls->resolveInterface(name).get() == parent) {
                out.emplace_back(cls);
                break;
            }
    }
}

} // namespace

OverrideCollector::OverrideCollector(const ReferenceSearchOptions& options, PackageManager* scope) : options(options), scope(scope) {}

// A class counts as inheriting from itself, so a caller that means a true subtype must compare the
// two first.
bool OverrideCollector::inheritsFrom(ClassInfo* cls, const ClassInfo* ancestor)
{
    std::vector<ClassInfoRef> pending;
    std::unordered_set<const ClassInfo*> seen;
    if (cls)
        pending.emplace_back(cls);
    while (!pending.empty()) {
        const ClassInfoRef c = pending.back();
        pending.pop_back();
        // The seen set ends the search on a cyclic hierarchy and takes a shared interface once; a
        // supertype that does not resolve is null and skipped.
        if (!c || !seen.insert(c.get()).second)
            continue;
        if (c.get() == ancestor)
            return true;
        pending.push_back(c->getSuperclass());
        for (const QualifiedName& name : c->interfaces)
            pending.push_back(c->resolveInterface(name));
    }
    return false;
}

ClassInfoRef OverrideCollector::javaLangObject()
{
    PackageInfoRef javaLang = getGlobalSymbolsDatabase().getJavaLangPackage();
    return javaLang ? javaLang->findClass(String("Object")) : ClassInfoRef();
}

std::vector<ClassInfoRef> OverrideCollector::directSubtypes(PackageManager* scope, ClassInfo* cls)
{
    std::vector<ClassInfoRef> out;
    if (!scope || !cls)
        return out;
    // Source classes of the scope: they are not in the class-file supertype index.
    if (SymbolsTable* index = scope->getPackageIndex())
        for (auto& entry : *index) {
            auto* package = dynamic_cast<PackageInfo*>(entry.second.get());
            if (!package)
                continue;
            for (auto& member : package->classes) {
                // Only classes parsed from source: class files are not loaded for this.
                auto* entry = dynamic_cast<ClassEntry*>(member.second.get());
                ClassInfo* candidate = entry ? entry->details.get() : dynamic_cast<ClassInfo*>(member.second.get());
                if (candidate && candidate != cls && candidate->getSourceFile())
                    addSubtypesOf(candidate, cls, out);
            }
        }
    for (const ClassInfoRef& sub : scope->getSubtypes(textOf(cls->qualifiedName.toString())))
        if (sub && std::find(out.begin(), out.end(), sub) == out.end())
            out.push_back(sub);
    return out;
}

void OverrideCollector::add(const LSymbolRef& method)
{
    if (method && added.insert(method.get()).second)
        methods.push_back(method);
}

bool OverrideCollector::collectFromClass(ClassInfo* cls)
{
    const String& name = target->name;
    bool any = false;
    auto range = cls->getMethodScope().equalRange(name);
    for (auto it = range.first; it != range.second; ++it) {
        if (!it->second)
            continue;
        // The name alone makes the class count, whatever the parameters, so the walk can reach
        // wider than the final family.
        any = true;
        if (!options.sameSignature) {
            add(it->second);
            continue;
        }
        // Which of them belong to the family is known once the walk has met every class that
        // inherits them (addFamily).
        if (auto* method = dynamic_cast<MethodInfo*>(it->second.get()); method && method->getParameterCount() == target->getParameterCount())
            candidates.emplace_back(cls, MethodInfoRef(method));
    }
    return any;
}

void OverrideCollector::addFamily()
{
    // Union-find over the candidates: joined when some walked class inherits both and they
    // erase alike there.
    std::unordered_map<const MethodInfo*, size_t> indexOf;
    std::vector<size_t> root;
    for (const auto& [cls, method] : candidates)
        if (indexOf.emplace(method.get(), root.size()).second)
            root.push_back(root.size());
    const auto find = [&](size_t i) {
        // Each step links a candidate to its grandparent, which shortens later searches.
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    std::unordered_map<const ClassInfo*, std::vector<const MethodInfo*>> byClass;
    for (const auto& [cls, method] : candidates)
        byClass[cls].push_back(method.get());
    auto targetIndex = indexOf.find(target.get());
    // When the walk met no candidate for the target, the entry collect made for it stays the only
    // result.
    if (targetIndex == indexOf.end())
        return;
    OverrideErasure erasure;
    for (ClassInfo* context : walked) {
        std::vector<std::pair<const MethodInfo*, OverrideErasure::Signature>> members;
        for (ClassInfo* ancestor : erasure.ancestorsOf(context)) {
            auto declared = byClass.find(ancestor);
            if (declared == byClass.end())
                continue;
            for (const MethodInfo* method : declared->second) {
                OverrideErasure::Signature signature;
                if (erasure.signatureIn(*method, context, signature))
                    members.emplace_back(method, std::move(signature));
            }
        }
        // Joining carries over: methods paired in different classes end in one family through a
        // method they share.
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                if (members[i].second == members[j].second)
                    root[find(indexOf[members[i].first])] = find(indexOf[members[j].first]);
    }
    const size_t family = find(targetIndex->second);
    for (const auto& [cls, method] : candidates)
        if (find(indexOf[method.get()]) == family)
            add(LSymbolRef(method.get()));
}

// down is set when cls is reached from a related supertype, or as the start of a walk that leaves
// out ancestors. The result tells a subtype whether this class makes it related; with lineageOnly
// a first visit gives false, so climbing does not bring in siblings.
bool OverrideCollector::walk(ClassInfo* cls, bool down)
{
    if (!cls)
        return false;
    Flags& flags = classes[cls];
    if (flags.done) {
        // Met before while it was unrelated (on the way up, its supertype's walk not yet
        // finished): reached now from a related supertype, its subtypes are walked now.
        if (down && !flags.related) {
            flags.related = true;
            std::vector<ClassInfoRef> subtypes = directSubtypes(scope, cls);
            for (auto it = subtypes.rbegin(); it != subtypes.rend(); ++it)
                walk(it->get(), true);
            return true;
        }
        return flags.related;
    }
    if (down)
        flags.related = true;
    // Set before the recursion, so that a cycle or a second path to the class ends at the check
    // above.
    flags.done = true;
    keep.emplace_back(cls);
    walked.push_back(cls);
    // A lineage walk going down does not climb again, so the other supertypes of a subtype stay
    // out.
    if (!(options.lineageOnly && down)) {
        bool related = false;
        // The compound assignment does not stop early, so each supertype is walked even when one
        // has already proved related.
        related |= walk(cls->getSuperclass().get(), false);
        for (const QualifiedName& name : cls->interfaces)
            related |= walk(cls->resolveInterface(name).get(), false);
        if (related)
            classes[cls].related = true;
    }
    if (collectFromClass(cls) && !options.lineageOnly)
        classes[cls].related = true;
    if (classes[cls].related) {
        std::vector<ClassInfoRef> subtypes = directSubtypes(scope, cls);
        for (auto it = subtypes.rbegin(); it != subtypes.rend(); ++it)
            walk(it->get(), true);
    }
    return !options.lineageOnly && classes[cls].related;
}

void OverrideCollector::collect(const LSymbolRef& symbol)
{
    target = MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get()));
    if (!target)
        return;
    // The method itself comes first in the results and is there even when one of the returns below
    // ends the work.
    add(symbol);
    if (!options.includeObject)
        if (ClassInfoRef object = javaLangObject()) {
            // Done, so the walk never enters it; not related, so that classes do not become
            // related merely by extending it.
            keep.push_back(object);
            classes[object.get()] = Flags{false, true};
        }
    ClassInfo* cls = target->getEnclosingClass();
    if (!cls)
        return;
    // A constructor, or a walk that leaves the class: the method alone.
    if (target->isConstructor())
        return;
    if (options.lineageOnly) {
        // This mark sends walk on to the subtypes; without it a lineage walk from the class only
        // climbs.
        if (options.includeDescendants)
            classes[cls].related = true;
        // True when ancestors or descendants are wanted. Descendants alone start with down set,
        // which skips the supertypes. With neither, the class's own methods of the name are taken,
        // unless sameSignature is set.
        if (options.includeAncestors || options.includeAncestors != options.includeDescendants)
            walk(cls, !options.includeAncestors);
        else if (!options.sameSignature)
            collectFromClass(cls);
    } else {
        walk(cls, false);
    }
    if (options.sameSignature)
        addFamily();
}

bool OverrideCollector::objectDeclares(const LSymbolRef& symbol)
{
    target = MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get()));
    ClassInfoRef object = javaLangObject();
    if (!target || !object)
        return false;
    // Only the name is looked up, so a method toString(int) also gives true because Object has a
    // toString.
    auto range = object->getMethodScope().equalRange(target->name);
    return range.first != range.second;
}
