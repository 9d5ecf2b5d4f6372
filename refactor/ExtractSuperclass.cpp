#include "refactor/ExtractSuperclass.h"

#include "refactor/CreateFileChange.h"
#include "refactor/EditText.h"
#include "refactor/MemberSourceText.h"
#include "refactor/NewTypeFile.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/ReplaceChange.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

namespace {

antlr::RefAST clauseOf(ClassInfo* cls, int type)
{
    const antlr::RefAST node = declarationNodeOf(cls);
    for (antlr::RefAST c = node ? node->getFirstChild() : antlr::RefAST(); c; c = c->getNextSibling())
        if (c->getType() == type)
            return c;
    return antlr::RefAST();
}

} // namespace

ExtractSuperclass::ExtractSuperclass(const RefactorRoles& given) : FieldsMethodsCopier(given) {}

ClassInfo* ExtractSuperclass::getClass() const
{
    return caretSymbol ? caretSymbol->getEnclosingClass() : nullptr;
}

QStringList ExtractSuperclass::collectInterfaces(ClassInfo* cls, const EditText& text)
{
    return NewTypeFile::clauseTypes(text, clauseOf(cls, JavaTokenTypes::IMPLEMENTS_CLAUSE));
}

std::vector<LSymbolRef> ExtractSuperclass::collectSuperclassCandidates(ClassInfo* cls)
{
    std::vector<LSymbolRef> rows;
    if (!cls)
        return rows;
    for (const LSymbolRef& f : cls->getFields())
        if (!f->getModifiers().test(JavaModifiers::Private))
            rows.push_back(f);
    for (const LSymbolRef& s : cls->getMethods()) {
        auto* method = dynamic_cast<MethodInfo*>(s.get());
        if (method && !method->getModifiers().test(JavaModifiers::Private) && !method->isConstructor() && !method->isStaticInitializer())
            rows.push_back(s);
    }
    return rows;
}

bool ExtractSuperclass::canMakeAbstract(const LSymbol* member)
{
    return dynamic_cast<const MethodInfo*>(member) && !member->getModifiers().test(JavaModifiers::Abstract)
           && !member->getModifiers().test(JavaModifiers::Static);
}

std::vector<MemberRow> ExtractSuperclass::dialogRows(const EditText& text) const
{
    std::vector<MemberRow> rows;
    for (const QString& type : collectInterfaces(getClass(), text))
        rows.push_back({LSymbolRef(), type, false, MemberRow::NoBox});
    for (const LSymbolRef& member : collectSuperclassCandidates(getClass())) {
        const MemberRow::Box box = !dynamic_cast<MethodInfo*>(member.get()) ? MemberRow::NoBox
                                   : canMakeAbstract(member.get())            ? MemberRow::Usable
                                                                              : MemberRow::Disabled;
        rows.push_back({member, member->getSignatureText(true).toCString(), member.get() == caretSymbol.get(), box});
    }
    return rows;
}

void ExtractSuperclass::run()
{
    const std::shared_ptr<RefactorStrategy> self = shared_from_this();
    caretSymbol = selectClassAtCaret();
    if (!caretSymbol)
        return;
    // An enum or an interface takes no superclass.
    if (dynamic_cast<EnumInfo*>(getClass()) || dynamic_cast<InterfaceInfo*>(getClass())) {
        roles.askUser().message(QStringLiteral("Please select inside a class."));
        return;
    }
    if (!prepareRun())
        return;
    roles.dialogWindows().runExtractSuperclassDialog(*this);
}

std::unique_ptr<RefactorOperation> ExtractSuperclass::createOperation(EditText& text, int tabWidth)
{
    auto result = std::make_unique<RefactorOperation>();
    result->tabWidth = tabWidth;
    result->setStrategy(shared_from_this());
    computeRefactoring(*this, &text);
    return result;
}

void ExtractSuperclass::computeChanges(void* context)
{
    auto* text = static_cast<EditText*>(context);
    const LSymbolRef reference = members.empty() ? caretSymbol : members.front();
    ClassInfo* cls = reference ? reference->getEnclosingClass() : nullptr;
    if (!text || !cls || !operation)
        return;
    auto file = std::make_unique<NewTypeFile>(cls, superclassName);
    file->checkClashes(*operation);
    const QByteArray eol = lineEndText(*text);

    const QStringList extends = NewTypeFile::clauseTypes(*text, clauseOf(cls, JavaTokenTypes::EXTENDS_CLAUSE));
    const QString superText = extends.isEmpty() || extends.first() == QLatin1String("java.lang.Object") ? QString() : extends.first();
    QStringList names;
    for (const LSymbolRef& m : members) {
        auto* method = dynamic_cast<MethodInfo*>(m.get());
        NewTypeFile::collectNames(dynamic_cast<CommonInfo*>(m.get()), !method || !isAbstractMethod(method), names);
    }
    NewTypeFile::collectNames(superText, names);
    for (const QString& type : movedInterfaces)
        NewTypeFile::collectNames(type, names);

    // Abstract also when it takes over interfaces: their methods may stay in the class.
    bool isAbstract = cls->getModifiers().test(JavaModifiers::Abstract) || !movedInterfaces.isEmpty();
    for (const auto& [method, flag] : abstractMethods)
        isAbstract = isAbstract || flag;
    QByteArray declaration = isAbstract ? "abstract class " : "class ";
    declaration += superclassName.toUtf8();
    if (!superText.isEmpty())
        declaration += " extends " + superText.toUtf8();
    if (!movedInterfaces.isEmpty())
        declaration += " implements " + movedInterfaces.join(QStringLiteral(", ")).toUtf8();
    declaration += " {" + eol + "}" + eol;
    const QByteArray content = file->text(file->importLines(names, eol), declaration, eol);

    CreateFileChange* created = nullptr;
    if (ClassInfo* type = createNewTypeFile(*file, content, cls, created)) {
        copyMembers(type, *text, true, Mode::ExtractSuperclass, false, created);
        AstPosition start, end;
        QString lead;
        if (getClassClausesRange(declarationNodeOf(cls), start, end, lead)) {
            QString clauses = lead + QStringLiteral("extends ") + superclassName;
            if (!keptInterfaces.isEmpty())
                clauses += QStringLiteral(" implements ") + keptInterfaces.join(QStringLiteral(", "));
            addTextChange(*operation, std::make_unique<ReplaceChange>(start.line - 1, start.column - 1, end.line - 1, end.column - 1, clauses.toUtf8()),
                          cls->getSourceFile());
        }
        sortFileChanges(*operation);
    }
    dropNewTypeFile(file);
}

void ExtractSuperclass::cleanup()
{
    FieldsMethodsCopier::cleanup();
    movedInterfaces.clear();
    keptInterfaces.clear();
}
