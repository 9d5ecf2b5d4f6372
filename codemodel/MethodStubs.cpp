/*
 * Writes Java source text for fields and methods from the model, with types shortened to simple
 * names and the classes they name gathered for imports. GenerateMethodStubs and
 * FormatFieldDeclaration choose between erased and generic type, then hand it to FormatTypeName,
 * which calls itself through typeArgumentText for nested arguments. The import list is passed down
 * through all of them and filled on the way, so its order follows the order in which types are
 * written.
 */
#include "codemodel/MethodStubs.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/TypeArgument.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

void addImport(QStringList* importList, const QString& name)
{
    // A name without a dot has no package to import from and is left out. Names from java.lang are
    // collected too; NeedsImport is the separate test for those.
    if (importList && name.contains(QLatin1Char('.')) && !importList->contains(name))
        importList->append(name);
}

// Writes one type argument. A wildcard with the bound keyword "extends" and the bound
// java.lang.Number gives "? extends Number" and collects java.lang.Number.
QString typeArgumentText(const TypeArgument& argument, QStringList* importList)
{
    QString text = !argument.wildcard.isNull() ? QStringLiteral("?") : FormatTypeName(argument.type, importList);
    if (!argument.boundKeyword.isNull()) {
        text += QLatin1Char(' ') + argument.boundKeyword.toCString() + QLatin1Char(' ');
        text += !argument.boundWildcard.isNull() ? QStringLiteral("?") : FormatTypeName(argument.bound, importList);
    }
    return text;
}

// The type with its type arguments, from a class file's signature when it has one.
const JavaType& declaredType(const JavaType& erased, const JavaType& generic, StubTypes types = StubTypes::Declared)
{
    // The result refers to one of the two arguments, so both must outlive its use. Without a
    // generic signature the erased type serves in either mode.
    return generic.kind == JavaType::NoType || types == StubTypes::Erased ? erased : generic;
}

QString modifierText(const CommonInfo& member, bool withBody)
{
    // Works on a copy, so clearing bits leaves the member itself unchanged.
    JavaModifiers modifiers = member.modifiers;
    // A stub has a body, which a native method cannot have.
    if (withBody)
        modifiers.clear(JavaModifiers::Native);
    // On a method read from a class file these two bits are the compiler's bridge and varargs
    // marks, which no source modifier stands for.
    if (dynamic_cast<const MethodInfo*>(&member)) {
        modifiers.clear(JavaModifiers::Volatile);
        modifiers.clear(JavaModifiers::Transient);
    }
    // The model's order without "abstract", each followed by a blank.
    modifiers.clear(JavaModifiers::Abstract);
    QString text = modifiers.toString().toCString();
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return text;
}

QString returnValue(const JavaType& type)
{
    // An array is a reference whatever its element type, so int[] returns null rather than the
    // default of int.
    if (type.dimensions > 0)
        return QStringLiteral("null");
    return type.defaultValueText().toCString();
}

} // namespace

bool NeedsImport(const QString& dottedName)
{
    static const QString javaLang = QStringLiteral("java.lang.");
    // The rest after the prefix must have no further dot: java.lang.String needs no import,
    // java.lang.reflect.Method does.
    return !(dottedName.startsWith(javaLang) && !dottedName.mid(javaLang.size()).contains(QLatin1Char('.')));
}

QString FormatTypeName(const JavaType& type, QStringList* importList)
{
    if (type.kind != JavaType::ClassType)
        return type.toString().toCString();
    const QString dotted = type.name.join(u'.').toCString();
    addImport(importList, dotted);
    // For a name without a dot lastIndexOf gives -1, so the text starts at 0 and the whole name is
    // kept.
    QString text = dotted.mid(dotted.lastIndexOf(QLatin1Char('.')) + 1);
    // A one-dimensional array of java.util.Map with String and Integer arguments becomes
    // "Map<String, Integer>[]", and Map enters the import list before its arguments.
    if (type.firstArgument) {
        text += QLatin1Char('<') + typeArgumentText(*type.firstArgument, importList);
        if (type.secondArgument)
            text += QStringLiteral(", ") + typeArgumentText(*type.secondArgument, importList);
        text += QLatin1Char('>');
    }
    return text + JavaType::arraySuffix(type.dimensions).toCString();
}

QString FormatFieldDeclaration(const FieldInfo& field, QStringList* importList)
{
    return QLatin1Char('\t') + modifierText(field, false) + FormatTypeName(declaredType(field.type, field.genericType), importList) +
           QLatin1Char(' ') + field.name.toCString() + QLatin1Char(';');
}

QString FormatParameterList(const MethodInfo& method, QStringList* importList, StubTypes types)
{
    QStringList parameters;
    for (int i = 0; i < method.getParameterCount(); ++i) {
        // The parameter's own name is not used; numbering by position gives each one a distinct
        // name even when the model has none.
        const FieldInfoRef parameter = method.getParameter(i);
        parameters << FormatTypeName(declaredType(parameter->type, parameter->genericType, types), importList) + QStringLiteral(" a") +
                          QString::number(i + 1);
    }
    return parameters.join(QStringLiteral(", "));
}

QString GenerateMethodStubs(const MethodInfo& method, QStringList* importList, bool declarationOnly, StubTypes types)
{
    const bool constructor = method.isConstructor();
    const bool initializer = method.isStaticInitializer();
    QString text = QLatin1Char('\t') + modifierText(method, !declarationOnly);
    const JavaType& result = declaredType(method.resultType, method.genericResultType, types);
    if (!constructor && !initializer) {
        // The result type is formatted before the parameters, so its classes come first in the
        // import list.
        const QString type = FormatTypeName(result, importList);
        if (!type.isEmpty())
            text += type + QLatin1Char(' ');
    }
    if (constructor) {
        // A constructor is written with its class's name, as the method's own name is "<init>";
        // without an enclosing class the name stays empty.
        const ClassInfo* owner = method.getEnclosingClass();
        text += owner ? QString(owner->name.toCString()) : QString();
    } else if (!initializer) {
        text += method.name.toCString();
    }
    // A static initializer has no parameter list and skips the early return, so it gets its braces
    // even with declarationOnly.
    if (!initializer) {
        text += QLatin1Char('(') + FormatParameterList(method, importList, types);
        if (declarationOnly)
            return text + QStringLiteral(");");
        text += QStringLiteral(") ");
    }
    text += QLatin1Char('{') + CrLf;
    // A constructor gets a bare return without a value, while an initializer block gets none
    // because Java does not allow return there.
    if (!initializer)
        text += QStringLiteral("\t\treturn ") + (constructor ? QString() : returnValue(result)) + QLatin1Char(';') + CrLf;
    return text + QStringLiteral("\t}");
}
