/*
 * Works out the changes that put a new class between a class and its present superclass. run picks
 * the caret's class and opens the dialog; createOperation then makes an operation and starts the
 * computation that computeChanges carries out. That composes the new file's text with its
 * constructors, has it parsed, copies the chosen members into the parsed class and last rewrites
 * the header clauses of the old class. The chosen members, the abstract flags and the moved and
 * kept interfaces must be filled in before this, and without an operation computeChanges returns
 * at once.
 */
#include "refactor/ExtractSuperclass.h"

#include "refactor/CreateFileChange.h"
#include "refactor/EditText.h"
#include "refactor/MemberSourceText.h"
#include "refactor/MovedMemberUses.h"
#include "refactor/NewTypeFile.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/ReplaceChange.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QRegularExpression>

#include <algorithm>

namespace {

antlr::RefAST clauseOf(ClassInfo* cls, int type)
{
    return childOfType(declarationNodeOf(cls), type);
}

QString qtext(const String& s)
{
    // A null String gives an empty QString, so callers can test isEmpty without looking for null
    // first.
    return s.isNull() ? QString() : s.toCString();
}

// The type arguments of a supertype as written ("Node<String, List<T>>": String, List<T>).
QStringList typeArgumentsOf(const QString& written)
{
    const int open = int(written.indexOf(QLatin1Char('<')));
    QStringList arguments;
    // A name without type arguments gives an empty list, which passThroughConstructors meets as a
    // raw supertype and fills with Object.
    if (open < 0 || !written.endsWith(QLatin1Char('>')))
        return arguments;
    int depth = 0;
    QString part;
    for (const QChar c : written.mid(open + 1, written.size() - open - 2)) {
        // A comma parts two arguments just at depth 0. In "Node<Map<K, V>, T>" the comma after K
        // is met at depth 1 and kept, the one after the inner '>' at depth 0, so the result is
        // "Map<K, V>" and "T".
        depth += c == QLatin1Char('<') ? 1 : c == QLatin1Char('>') ? -1 : 0;
        if (c == QLatin1Char(',') && depth == 0) {
            arguments << part.trimmed();
            part.clear();
        } else {
            part += c;
        }
    }
    // The last argument has no comma after it to add it in the loop.
    arguments << part.trimmed();
    return arguments;
}

// The names of a class's type parameters, in order.
QStringList typeParameterNames(ClassInfo* cls)
{
    QStringList names;
    const antlr::RefAST node = declarationNodeOf(cls);
    // Without a declaration node the list stays empty, and passThroughConstructors then takes no
    // parameter type for a type variable.
    for (antlr::RefAST c = node ? node->getFirstChild() : antlr::RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::TYPE_PARAMETERS)
            for (antlr::RefAST p = c->getFirstChild(); p; p = p->getNextSibling())
                if (p->getFirstChild())
                    names << QString::fromStdString(p->getFirstChild()->getText());
    return names;
}

bool isVariableArity(const MethodInfo& method)
{
    const antlr::RefAST node = declarationNodeOf(&method);
    // In a class file the variable arity flag of a method is the same bit as transient on a field,
    // which is why a method is asked for Transient.
    if (!node)
        return method.getModifiers().test(JavaModifiers::Transient); // a read class's ACC_VARARGS
    const antlr::RefAST parameters = getParametersNode(node);
    bool found = false;
    // Each parameter overwrites the result, so the last one decides; Java allows a variable arity
    // parameter in that place alone.
    for (antlr::RefAST c = parameters ? parameters->getFirstChild() : antlr::RefAST(); c; c = c->getNextSibling())
        found = c->getType() == JavaTokenTypes::VARIABLE_PARAMETER_DEF;
    return found;
}

// The checked exceptions a constructor declares, by full name.
QStringList thrownNames(MethodInfo& method)
{
    QStringList names;
    // Stored names use slashes and dollar signs: "java/util/Map$Entry" becomes
    // "java.util.Map.Entry", the form that source text needs.
    for (const std::string& slashName : method.getThrownNames())
        names << QString::fromStdString(slashName).replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('$'), QLatin1Char('.'));
    const antlr::RefAST node = declarationNodeOf(&method);
    for (antlr::RefAST c = node ? node->getFirstChild() : antlr::RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::LITERAL_throws)
            for (antlr::RefAST type = c->getFirstChild(); type; type = type->getNextSibling()) {
                const QString written = dottedText(type);
                // A name in a throws clause is resolved from where the constructor stands, because
                // the text it goes to has other imports. One that cannot be resolved stays as
                // written.
                ClassInfo* found = resolveClassByName(&method, written);
                names << (found ? qtext(found->qualifiedName.toString()).replace(QLatin1Char('$'), QLatin1Char('.')) : written);
            }
    return names;
}

// Whether a constructor of the class calls its superclass's constructor with arguments.
bool passesArgumentsUp(ClassInfo* cls)
{
    for (const LSymbolRef& member : cls->getMethods()) {
        auto* method = dynamic_cast<MethodInfo*>(member.get());
        if (!method || !method->isConstructor())
            continue;
        bool found = false;
        // Only a super call with at least one argument counts: "super(name)" makes the answer
        // true, while "super()" is served by a plain constructor.
        walkSubtree(declarationNodeOf(method), [&found](const antlr::RefAST& n) {
            if (n->getType() == JavaTokenTypes::SUPER_CTOR_CALL) {
                const antlr::RefAST list = getCallArgumentList(n);
                found = found || (list && list->getFirstChild());
            }
        });
        if (found)
            return true;
    }
    return false;
}

} // namespace

QByteArray ExtractSuperclass::passThroughConstructors(ClassInfo* cls, const QString& superText, const QByteArray& eol, const QByteArray& indent)
{
    const ClassInfoRef superclass = cls->getSuperclass();
    // No superclass text means the new class extends Object, whose constructor needs no help.
    if (!superclass || superText.isEmpty())
        return {};
    std::vector<MethodInfo*> constructors;
    bool plain = false; // a no-argument constructor that throws nothing
    PackageInfo* home = cls->getPackage();
    for (const LSymbolRef& member : superclass->getMethods()) {
        auto* method = dynamic_cast<MethodInfo*>(member.get());
        if (!method || !method->isConstructor() || method->getModifiers().test(JavaModifiers::Private))
            continue;
        // Private constructors are already skipped, so neither public nor protected means package
        // access. Such a constructor is within reach just when the superclass shares the package
        // of the class, where the new class goes too.
        const bool packageAccess = !method->getModifiers().test(JavaModifiers::Public) && !method->getModifiers().test(JavaModifiers::Protected);
        if (packageAccess && superclass->getPackage() != home)
            continue;
        constructors.push_back(method);
        plain = plain || (method->getParameterCount() == 0 && thrownNames(*method).isEmpty());
    }
    // The implicit constructor of the new class serves when its superclass's plain one is
    // the only one its subclass reaches.
    bool declaresNone = true;
    // This looks at the private and unreachable constructors as well: a class that declares just
    // those has no implicit constructor and must not pass for one that declares none.
    for (const LSymbolRef& m : superclass->getMethods())
        if (auto* method = dynamic_cast<MethodInfo*>(m.get()); method && method->isConstructor())
            declaresNone = false;
    // A plain constructor is not enough when the class passes arguments up: with "super(name)" in
    // one of its constructors, the new class must offer a constructor that takes the name.
    if (declaresNone || (plain && !passesArgumentsUp(cls)))
        return {};
    // Each one passes its arguments on: the class's calls reach the same constructors.
    const QStringList variables = typeParameterNames(superclass.get());
    const QStringList arguments = typeArgumentsOf(superText);
    QByteArray all;
    for (MethodInfo* constructor : constructors) {
        QStringList parameters, names;
        for (int i = 0; i < constructor->getParameterCount(); ++i) {
            // The full name is the default, so that the parameter type needs no import in the new
            // file; nested types get dots for their dollar signs.
            QString type = qtext(constructor->getParameterType(i).toQualifiedString(constructor)).replace(QLatin1Char('$'), QLatin1Char('.'));
            // A type variable of the superclass as the class's extends clause fills it.
            const QString written = qtext(constructor->getParameterType(i).toString());
            QString dimensions = written;
            // Strips the leading name and leaves what follows: "T[]" gives "[]", "T" gives nothing
            // and "List<T>" gives "<T>".
            dimensions.remove(QRegularExpression(QStringLiteral("^[\\w$]+")));
            const int k = int(variables.indexOf(QString(written).remove(QRegularExpression(QStringLiteral("(\\[\\])+$")))));
            // With "extends Node<String>" and the variable T of Node, k is 0 and a parameter "T[]"
            // becomes "String[]". A raw "extends Node" has no argument at k, so it becomes
            // "Object[]", the erasure of an unbounded variable.
            if (k >= 0 && (dimensions.isEmpty() || dimensions.startsWith(QLatin1Char('['))))
                type = (k < arguments.size() ? arguments.at(k) : QStringLiteral("Object")) + dimensions;
            // Just the last dimension turns into dots, and just on the last parameter: "int[][]"
            // becomes "int[]...".
            if (i + 1 == constructor->getParameterCount() && type.endsWith(QLatin1String("[]")) && isVariableArity(*constructor))
                type = type.left(type.size() - 2) + QStringLiteral("...");
            QString name = qtext(constructor->getParameterName(i));
            // Parameter names may be absent or repeated, and the super call needs distinct ones;
            // the index makes the substitute, such as "arg1" for the second parameter.
            if (name.isEmpty() || names.contains(name))
                name = QStringLiteral("arg%1").arg(i);
            names << name;
            parameters << type + QLatin1Char(' ') + name;
        }
        QString access = constructor->getModifiers().test(JavaModifiers::Public)      ? QStringLiteral("public ")
                         : constructor->getModifiers().test(JavaModifiers::Protected) ? QStringLiteral("protected ")
                                                                                       : QString();
        QString header = access + superclassName + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
        // The super call can throw what the old constructor declares, so without the same throws
        // clause a checked exception would not compile.
        const QStringList thrown = thrownNames(*constructor);
        if (!thrown.isEmpty())
            header += QStringLiteral(" throws ") + thrown.join(QStringLiteral(", "));
        // For a protected constructor taking "String name" and a new class Base this writes
        // "protected Base(String name) {", then "super(name);" one level deeper, then the brace.
        all += indent + header.toUtf8() + " {" + eol + indent + indent + "super(" + names.join(QStringLiteral(", ")).toUtf8() + ");" + eol + indent + "}"
               + eol;
    }
    return all;
}

void ExtractSuperclass::checkUsesLeftBehind(ClassInfo* cls)
{
    MovedMemberUses uses(cls, MovedMemberUses::NewType::Superclass, superclassName);
    for (const LSymbolRef& m : members) {
        auto* method = dynamic_cast<MethodInfo*>(m.get());
        // The flag tells apart the methods whose bodies stay in the class and are just declared
        // abstract above it. The problems found become messages of the operation and stop nothing
        // here.
        uses.addMoving(m, method && isAbstractMethod(method));
    }
    operation->errorMessages << uses.problems();
}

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
        // Static methods do get a row, though canMakeAbstract refuses them; a static initializer
        // has no name to move it by and gets none.
        if (method && !method->getModifiers().test(JavaModifiers::Private) && !method->isConstructor() && !method->isStaticInitializer())
            rows.push_back(s);
    }
    return rows;
}

bool ExtractSuperclass::canMakeAbstract(const LSymbol* member)
{
    // A field fails the cast, so the answer for it is false as well.
    return dynamic_cast<const MethodInfo*>(member) && !member->getModifiers().test(JavaModifiers::Abstract)
           && !member->getModifiers().test(JavaModifiers::Static);
}

std::vector<MemberRow> ExtractSuperclass::dialogRows(const EditText& text) const
{
    std::vector<MemberRow> rows;
    for (const QString& type : collectInterfaces(getClass(), text))
        rows.push_back({LSymbolRef(), type, false, MemberRow::NoBox});
    for (const LSymbolRef& member : collectSuperclassCandidates(getClass())) {
        // Fields have no box at all, while a static or already abstract method shows one that
        // cannot be used.
        const MemberRow::Box box = !dynamic_cast<MethodInfo*>(member.get()) ? MemberRow::NoBox
                                   : canMakeAbstract(member.get())            ? MemberRow::Usable
                                                                              : MemberRow::Disabled;
        rows.push_back({member, member->getSignatureText(true).toCString(), member.get() == caretSymbol.get(), box});
    }
    return rows;
}

void ExtractSuperclass::run()
{
    // Holds a reference to this strategy until run returns, whatever the dialog does with its own.
    // It needs the object to be owned by a shared_ptr.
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
    // The strategy is tied to the operation before the computation starts, because computeChanges
    // writes into that operation.
    result->setStrategy(shared_from_this());
    computeRefactoring(*this, &text);
    return result;
}

void ExtractSuperclass::computeChanges(void* context)
{
    // The cast is unchecked: the context has to be an EditText, here the text of the class's file.
    auto* text = static_cast<EditText*>(context);
    // The first chosen member names the class; with none chosen, as when just interfaces move, the
    // caret's symbol does.
    const LSymbolRef reference = members.empty() ? caretSymbol : members.front();
    ClassInfo* cls = reference ? reference->getEnclosingClass() : nullptr;
    if (!text || !cls || !operation)
        return;
    auto file = std::make_unique<NewTypeFile>(cls, superclassName);
    file->checkClashes(*operation);
    const QByteArray eol = lineEndText(*text);

    const QStringList extends = NewTypeFile::clauseTypes(*text, clauseOf(cls, JavaTokenTypes::EXTENDS_CLAUSE));
    // An explicit "extends java.lang.Object" is treated like no clause, so neither the extends
    // text nor any passing constructors are written for it.
    const QString superText = extends.isEmpty() || extends.first() == QLatin1String("java.lang.Object") ? QString() : extends.first();
    QStringList names;
    for (const LSymbolRef& m : members) {
        auto* method = dynamic_cast<MethodInfo*>(m.get());
        // Collects the names the moved code mentions, for the import lines of the new file. The
        // flag is false just for methods that leave their body behind.
        NewTypeFile::collectNames(dynamic_cast<CommonInfo*>(m.get()), !method || !isAbstractMethod(method), names);
    }
    NewTypeFile::collectNames(superText, names);
    for (const QString& type : movedInterfaces)
        NewTypeFile::collectNames(type, names);

    // Abstract also when it takes over interfaces: their methods may stay in the class.
    // And under an abstract superclass: the abstract methods it leaves to the class.
    const ClassInfoRef oldSuperclass = cls->getSuperclass();
    bool isAbstract = cls->getModifiers().test(JavaModifiers::Abstract) || !movedInterfaces.isEmpty()
                      || (oldSuperclass && oldSuperclass->getModifiers().test(JavaModifiers::Abstract));
    // One method declared abstract is enough to make the whole class abstract.
    for (const auto& [method, flag] : abstractMethods)
        isAbstract = isAbstract || flag;
    QByteArray declaration = isAbstract ? "abstract class " : "class ";
    declaration += superclassName.toUtf8();
    if (!superText.isEmpty())
        declaration += " extends " + superText.toUtf8();
    if (!movedInterfaces.isEmpty())
        declaration += " implements " + movedInterfaces.join(QStringLiteral(", ")).toUtf8();
    QByteArray indent(qMax(1, text->effectiveIndentWidth()), ' ');
    // The body holds at most the constructors at this point; the members are inserted before its
    // closing brace by copyMembers.
    declaration += " {" + eol + passThroughConstructors(cls, superText, eol, indent) + "}" + eol;
    const QByteArray content = file->text(file->importLines(names, eol), declaration, eol);

    CreateFileChange* created = nullptr;
    // Copying needs the parsed class to find that brace. When there is none, no member is moved
    // and the old header stays as it is.
    if (ClassInfo* type = createNewTypeFile(*file, content, cls, created)) {
        checkUsesLeftBehind(cls);
        copyMembers(type, *text, true, Mode::ExtractSuperclass, false, created);
        AstPosition start, end;
        QString lead;
        if (getClassClausesRange(declarationNodeOf(cls), start, end, lead)) {
            // The clauses' comments stay, before them: a line comment ends its line.
            QString clauses = lead;
            // After a line comment the clause continues on a new line, indented by two widths more
            // than the line it began on: 8 columns for a top-level class at width 4.
            const QString continued = QString(text->lineIndentation(start.line - 1) + 2 * text->effectiveIndentWidth(), QLatin1Char(' '));
            for (const QString& comment : NewTypeFile::clauseComments(*text, declarationNodeOf(cls)))
                clauses += comment + (comment.startsWith(QLatin1String("//")) ? QString::fromUtf8(eol) + continued : QStringLiteral(" "));
            clauses += QStringLiteral("extends ") + superclassName;
            if (!keptInterfaces.isEmpty())
                clauses += QStringLiteral(" implements ") + keptInterfaces.join(QStringLiteral(", "));
            // Tree positions count from 1 and those of a change from 0, hence each "- 1".
            addTextChange(*operation, std::make_unique<ReplaceChange>(start.line - 1, start.column - 1, end.line - 1, end.column - 1, clauses.toUtf8()),
                          cls->getSourceFile());
        }
        sortFileChanges(*operation);
    }
    dropNewTypeFile(file);
}

void ExtractSuperclass::cleanup()
{
    // The caret's symbol and the name are kept; the lists must be emptied, or a second computation
    // would write the same interfaces twice.
    FieldsMethodsCopier::cleanup();
    movedInterfaces.clear();
    keptInterfaces.clear();
}
