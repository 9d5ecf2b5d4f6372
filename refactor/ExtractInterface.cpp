/*
 * Creates a file with a new interface for chosen members of a class and makes the class implement
 * it. run() finds the class at the caret and opens the dialog; createOperation() takes the ticked
 * members and starts the computation. computeChanges() creates an empty interface, copies the
 * members into it and extends the class's implements clause. The name and the members have to be
 * set before that, as the class is taken from the first member, or from caretSymbol when there is
 * none.
 */
#include "refactor/ExtractInterface.h"

#include "refactor/CreateFileChange.h"
#include "refactor/EditText.h"
#include "refactor/InsertChange.h"
#include "refactor/MemberSourceText.h"
#include "refactor/MovedMemberUses.h"
#include "refactor/NewTypeFile.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorStrategyDialogs.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"

ExtractInterface::ExtractInterface(const RefactorRoles& given) : FieldsMethodsCopier(given) {}

ClassInfo* ExtractInterface::getClass() const
{
    return caretSymbol ? caretSymbol->getEnclosingClass() : nullptr;
}

std::vector<LSymbolRef> ExtractInterface::collectExtractableMembers(ClassInfo* cls)
{
    std::vector<LSymbolRef> rows;
    if (!cls)
        return rows;
    for (const LSymbolRef& f : cls->getFields()) {
        const JavaModifiers& m = f->getModifiers();
        // The constants of a Java interface are implicitly public, static and final, so only
        // fields that already have all three modifiers qualify.
        if (m.test(JavaModifiers::Public) && m.test(JavaModifiers::Static) && m.test(JavaModifiers::Final) && !m.test(JavaModifiers::Private)
            && !m.test(JavaModifiers::Protected))
            rows.push_back(f);
    }
    for (const LSymbolRef& s : cls->getMethods()) {
        auto* method = dynamic_cast<MethodInfo*>(s.get());
        if (method && method->getModifiers().test(JavaModifiers::Public) && !method->isStatic() && !method->isConstructor()
            && !method->isStaticInitializer())
            rows.push_back(s);
    }
    return rows;
}

std::vector<MemberRow> ExtractInterface::dialogRows() const
{
    std::vector<MemberRow> rows;
    for (const LSymbolRef& member : collectExtractableMembers(getClass()))
        rows.push_back({member, member->getSignatureText(true).toCString(), member.get() == caretSymbol.get(), MemberRow::NoBox});
    return rows;
}

void ExtractInterface::run()
{
    // Keeps the strategy alive until the dialog returns, even if its other owners let go of it
    // meanwhile.
    const std::shared_ptr<RefactorStrategy> self = shared_from_this();
    caretSymbol = selectClassAtCaret();
    if (!caretSymbol || !prepareRun())
        return;
    roles.dialogWindows().runExtractInterfaceDialog(*this);
}

std::unique_ptr<RefactorOperation> ExtractInterface::createOperation(const std::vector<LSymbolRef>& ticked, EditText& text, int tabWidth)
{
    auto result = std::make_unique<RefactorOperation>();
    result->tabWidth = tabWidth;
    result->setStrategy(shared_from_this());
    for (const LSymbolRef& member : ticked) {
        addMember(member);
        setAbstractMethod(dynamic_cast<MethodInfo*>(member.get()), false);
    }
    // Comes last, because computeChanges() reads the members registered by the loop above.
    computeRefactoring(*this, &text);
    return result;
}

void ExtractInterface::computeChanges(void* context)
{
    auto* text = static_cast<EditText*>(context);
    const LSymbolRef reference = members.empty() ? caretSymbol : members.front();
    ClassInfo* cls = reference ? reference->getEnclosingClass() : nullptr;
    if (!text || !cls || !operation)
        return;
    auto file = std::make_unique<NewTypeFile>(cls, name);
    file->checkClashes(*operation);
    const QByteArray eol = lineEndText(*text);
    QStringList names;
    for (const LSymbolRef& m : members)
        NewTypeFile::collectNames(dynamic_cast<CommonInfo*>(m.get()), dynamic_cast<FieldInfo*>(m.get()) != nullptr, names);
    // The interface starts with an empty body; copyMembers() puts the members in afterwards, using
    // the type that createNewTypeFile() returns.
    const QByteArray content = file->text(file->importLines(names, eol), "interface " + name.toUtf8() + " {" + eol + "}" + eol, eol);
    CreateFileChange* created = nullptr;
    if (ClassInfo* type = createNewTypeFile(*file, content, cls, created)) {
        // Constants move with their values; of a method only the header goes.
        MovedMemberUses uses(cls, MovedMemberUses::NewType::Interface, name);
        for (const LSymbolRef& m : members)
            uses.addMoving(m, dynamic_cast<MethodInfo*>(m.get()) != nullptr);
        operation->errorMessages << uses.problems();
        copyMembers(type, *text, false, Mode::ExtractInterface, abstractForInterface, created);
        AstPosition at;
        if (getImplementsInsertPosition(declarationNodeOf(cls), at)) {
            // A class with interfaces only gets the name appended, so implements A becomes
            // implements A, Name. A class without any gets the keyword as well.
            const QByteArray clause = (cls->interfaces.empty() ? " implements " : ", ") + name.toUtf8();
            // Tree positions count from 1, change positions from 0.
            addTextChange(*operation, std::make_unique<InsertChange>(at.line - 1, at.column - 1, clause), cls->getSourceFile());
        }
        sortFileChanges(*operation);
    }
    // Reached whether or not the type could be created, so the helper is given up on both paths.
    dropNewTypeFile(file);
}

void ExtractInterface::cleanup()
{
    FieldsMethodsCopier::cleanup();
}
