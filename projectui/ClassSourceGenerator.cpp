/*
 * Builds the text of a new Java class or interface from a template and writes it to the source
 * folder. The generate method validates the request, reads the template, asks before overwriting
 * and then calls generateText, which fills the macros in two passes. The first pass, classText or
 * interfaceText, fills the parts that belong to the kind and collects imports on the way;
 * commonMacros comes second because it prints that collected list. The imports list is the state
 * the passes share, and it is emptied at the start of each generation. Text carries CRLF line ends
 * until generate writes it.
 */
#include "projectui/ClassSourceGenerator.h"

#include "codemodel/AbstractMethods.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodStubs.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/TextFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Two characters long, which the mid(2) on the method stubs in classText relies on.
const QString CrLf = QStringLiteral("\r\n");

// Without a dot lastIndexOf gives -1, so the cut starts at 0 and the whole name comes back:
// "java.util.List" gives "List", and "List" stays "List".
QString simpleName(const QString& dotted)
{
    return dotted.mid(dotted.lastIndexOf(QLatin1Char('.')) + 1);
}

QString packageOf(const QString& dotted)
{
    const int dot = dotted.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : dotted.left(dot);
}

QString dottedPackage(const QString& packageText)
{
    QString text = packageText.trimmed();
    text.replace(QLatin1Char('/'), QLatin1Char('.'));
    return text;
}

// Java has no keyword for this access level, so it shows as the absence of the other three.
bool isPackagePrivate(const MethodInfo& method)
{
    return !method.modifiers.test(JavaModifiers::Public) && !method.modifiers.test(JavaModifiers::Protected) &&
           !method.modifiers.test(JavaModifiers::Private);
}

} // namespace

ClassSourceGenerator::ClassSourceGenerator(const QString& folder, PackageManager* packageManager)
    : templateFolder(folder), manager(packageManager)
{
}

bool ClassSourceGenerator::isJavaIdentifier(const QString& text)
{
    // The literals true, false and null are not keywords in the strict sense, but Java forbids
    // them as names just the same, as newer versions do a lone underscore.
    static const QStringList keywords = {
        QStringLiteral("abstract"), QStringLiteral("assert"), QStringLiteral("boolean"), QStringLiteral("break"),
        QStringLiteral("byte"), QStringLiteral("case"), QStringLiteral("catch"), QStringLiteral("char"),
        QStringLiteral("class"), QStringLiteral("const"), QStringLiteral("continue"), QStringLiteral("default"),
        QStringLiteral("do"), QStringLiteral("double"), QStringLiteral("else"), QStringLiteral("enum"),
        QStringLiteral("extends"), QStringLiteral("final"), QStringLiteral("finally"), QStringLiteral("float"),
        QStringLiteral("for"), QStringLiteral("goto"), QStringLiteral("if"), QStringLiteral("implements"),
        QStringLiteral("import"), QStringLiteral("instanceof"), QStringLiteral("int"), QStringLiteral("interface"),
        QStringLiteral("long"), QStringLiteral("native"), QStringLiteral("new"), QStringLiteral("package"),
        QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public"), QStringLiteral("return"),
        QStringLiteral("short"), QStringLiteral("static"), QStringLiteral("strictfp"), QStringLiteral("super"),
        QStringLiteral("switch"), QStringLiteral("synchronized"), QStringLiteral("this"), QStringLiteral("throw"),
        QStringLiteral("throws"), QStringLiteral("transient"), QStringLiteral("try"), QStringLiteral("void"),
        QStringLiteral("volatile"), QStringLiteral("while"), QStringLiteral("true"), QStringLiteral("false"),
        QStringLiteral("null"), QStringLiteral("_")};
    if (text.isEmpty() || keywords.contains(text))
        return false;
    // A digit may follow but not lead: "a1" passes, "1a" does not.
    if (!(text[0].isLetter() || text[0] == QLatin1Char('_') || text[0] == QLatin1Char('$')))
        return false;
    for (QChar c : text)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            return false;
    return true;
}

bool ClassSourceGenerator::isDefaultPackage(const QString& packageText)
{
    const QString text = packageText.trimmed();
    return text.isEmpty() || text == QStringLiteral("(Default Package)");
}

bool ClassSourceGenerator::isValidPackageName(const QString& packageText)
{
    const QString text = dottedPackage(packageText);
    if (text.isEmpty())
        return false;
    // The split keeps empty parts, and an empty part is no identifier, so "com..shop" and
    // "com.shop." are refused while "com/shop" passes.
    const QStringList parts = text.split(QLatin1Char('.'));
    for (const QString& part : parts)
        if (!isJavaIdentifier(part))
            return false;
    return true;
}

QString ClassSourceGenerator::currentDateText()
{
    // The C locale keeps the AM/PM mark in English whatever the user's language is; 15:05 is
    // written as "03:05 PM".
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("dd-MM-yyyy hh:mm AP"));
}

// Source folder "/src/", package "com.shop" and name "Cart" give "/src/com/shop/Cart.java". The
// name and package are not validated here; generate does that before it uses the path.
QString ClassSourceGenerator::targetPath(const Request& request)
{
    if (request.name.isEmpty() || request.sourceDirectory.isEmpty())
        return QString();
    QString directory = QDir::cleanPath(request.sourceDirectory);
    if (!isDefaultPackage(request.packageName))
        directory += QLatin1Char('/') + dottedPackage(request.packageName).replace(QLatin1Char('.'), QLatin1Char('/'));
    return directory + QLatin1Char('/') + request.name + QStringLiteral(".java");
}

void ClassSourceGenerator::addImport(const QString& name)
{
    if (!imports.contains(name))
        imports.append(name);
}

// The thrown exceptions are repeated because the super call may throw them. A null importList
// gathers no imports.
QString ClassSourceGenerator::GenerateConstructorStub(const MethodInfo& method, QStringList* importList, const QString& className)
{
    QString text = QStringLiteral("\tpublic ") + className + QLatin1Char('(') +
                   FormatParameterList(method, importList, StubTypes::Erased) + QStringLiteral(") ");
    const std::vector<std::string>& thrown = method.getThrownNames();
    if (!thrown.empty()) {
        text += QStringLiteral("throws ");
        for (const std::string& slashName : thrown) {
            // Thrown names come with slashes: "java/io/IOException" is imported as
            // "java.io.IOException" and written in the clause as "IOException".
            const QString name = QString::fromStdString(slashName).replace(QLatin1Char('/'), QLatin1Char('.'));
            if (importList && name.contains(QLatin1Char('.')) && !importList->contains(name))
                importList->append(name);
            text += simpleName(name) + QStringLiteral(", ");
        }
        // Drops the ", " left after the last exception.
        text.chop(2);
    }
    text += QLatin1Char('{') + CrLf;
    // Without parameters no call is written, since Java then calls the superclass constructor by
    // itself. The arguments a1, a2 and so on have to match the parameter names that
    // FormatParameterList puts in the signature.
    if (method.getParameterCount() > 0) {
        QStringList arguments;
        for (int i = 1; i <= method.getParameterCount(); ++i)
            arguments << QStringLiteral("a") + QString::number(i);
        text += QStringLiteral("\t\tsuper(") + arguments.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    return text + CrLf + QStringLiteral("\t}");
}

// A null interface, such as one the package manager did not find, gives no stubs. Each stub starts
// with two line breaks, as the constructor stubs in classText do.
QString ClassSourceGenerator::GenerateInterfaceStubs(const ClassInfo* interfaceClass, QStringList* importList)
{
    QString text;
    if (!interfaceClass)
        return text;
    // The implements clause names the interface raw, so the stubs use erased types.
    for (const MethodInfoRef& method : collectAbstractMethods(*interfaceClass))
        text += CrLf + CrLf + GenerateMethodStubs(*method, importList, false, StubTypes::Erased);
    return text;
}

// Has to run after classText or interfaceText, which fill the imports list printed here. A macro
// with nothing to say is replaced by empty text, so it does not stay in the source.
QString ClassSourceGenerator::commonMacros(const Request& request, QString text) const
{
    QString packageStatement;
    if (!isDefaultPackage(request.packageName))
        packageStatement = QStringLiteral("package ") + dottedPackage(request.packageName) + QLatin1Char(';') + CrLf + CrLf;
    text.replace(QStringLiteral("[$PACKAGE]"), packageStatement);
    QString importLines;
    for (const QString& entry : imports) {
        const QString name = entry.trimmed();
        // Only classes directly in java.lang need no import; its sub-packages do.
        if (!NeedsImport(name))
            continue;
        importLines += QStringLiteral("import ") + name + QLatin1Char(';') + CrLf;
    }
    // The blank line after the imports is added just when there are some.
    if (!importLines.isEmpty())
        importLines += CrLf;
    text.replace(QStringLiteral("[$IMPORT]"), importLines);
    // An interface takes only "public" from the request; abstract and final are ignored for it.
    const bool isClass = request.kind == Kind::Class;
    QString modifiers;
    if (request.isPublic)
        modifiers += QStringLiteral("public ");
    if (isClass && request.isAbstract)
        modifiers += QStringLiteral("abstract ");
    if (isClass && request.isFinal)
        modifiers += QStringLiteral("final ");
    text.replace(QStringLiteral("[$MODIFIERS]"), modifiers);
    return text;
}

QString ClassSourceGenerator::classText(const Request& request, QString text)
{
    text.replace(QStringLiteral("[$CLASSNAME]"), request.name);
    text.replace(QStringLiteral("[$FILEDATE]"), currentDateText());
    QString implemented, methods;
    const QString superclass = request.superclass.trimmed();
    // Held until the method returns, so the lookups of the superclass and of the interfaces, and
    // the use of the symbols they give, all happen under it.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (request.createConstructors && !superclass.isEmpty() && manager) {
        if (const ClassInfoRef cls = manager->findClassByName(superclass)) {
            // The request may write its package as "com/shop", so it is brought to dotted form
            // before the comparison with "com.shop" from the superclass "com.shop.Base". A
            // superclass given by simple name counts as being in the default package.
            const bool samePackage = packageOf(superclass) == dottedPackage(isDefaultPackage(request.packageName) ? QString() : request.packageName);
            for (const LSymbolRef& symbol : cls->getMethods()) {
                const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
                if (!method || !method->isConstructor() || method->synthetic)
                    continue;
                // The subclass could not call these: its super(...) would not compile.
                if (method->modifiers.test(JavaModifiers::Private) || (isPackagePrivate(*method) && !samePackage))
                    continue;
                methods += CrLf + CrLf + GenerateConstructorStub(*method, &imports, request.name);
            }
        }
    }
    // Each name is put after a ", " and the first separator is cut off below: "java.io.Closeable"
    // and "Runnable" give ", Closeable, Runnable" and then " implements Closeable, Runnable". Only
    // the dotted name is imported.
    for (const QString& dotted : request.interfaces) {
        const QString name = dotted.trimmed();
        implemented += QStringLiteral(", ") + simpleName(name);
        if (name.contains(QLatin1Char('.')))
            addImport(name);
        if (request.createInheritedAbstract && manager) {
            const ClassInfoRef cls = manager->findClassByName(name);
            methods += GenerateInterfaceStubs(cls.get(), &imports);
        }
    }
    if (request.createMain)
        methods += CrLf + CrLf + QStringLiteral("\tpublic static void main(String[] args) {") + CrLf + QStringLiteral("\t}");
    text.replace(QStringLiteral("[$IMPLEMENTS]"), implemented.size() < 2 ? QString() : QStringLiteral(" implements ") + implemented.mid(2));
    // The methods start with two line breaks, and cutting two characters removes one of them, so
    // the first method still begins on a new line.
    text.replace(QStringLiteral("[$METHODS]"), methods.size() < 2 ? QString() : methods.mid(2));
    QString extends;
    if (!superclass.isEmpty()) {
        // A superclass given by simple name is written as it is, without an import.
        if (simpleName(superclass) != superclass)
            addImport(superclass);
        extends = QStringLiteral(" extends ") + simpleName(superclass);
    }
    text.replace(QStringLiteral("[$EXTENDS]"), extends);
    return text;
}

// For an interface, request.interfaces becomes the extends clause. The superclass and the
// constructor, main and stub options play no part, so no class is looked up and no lock is taken.
QString ClassSourceGenerator::interfaceText(const Request& request, QString text)
{
    text.replace(QStringLiteral("[$INTERFACENAME]"), request.name);
    text.replace(QStringLiteral("[$FILEDATE]"), currentDateText());
    QString extended;
    for (const QString& dotted : request.interfaces) {
        const QString name = dotted.trimmed();
        extended += QStringLiteral(", ") + simpleName(name);
        if (name.contains(QLatin1Char('.')))
            addImport(name);
    }
    text.replace(QStringLiteral("[$EXTENDS]"), extended.size() < 2 ? QString() : QStringLiteral(" extends ") + extended.mid(2));
    return text;
}

// Starting from an empty list keeps the imports of an earlier request out of this text.
QString ClassSourceGenerator::generateText(const Request& request, const QString& templateText)
{
    imports.clear();
    QString text = request.kind == Kind::Class ? classText(request, templateText) : interfaceText(request, templateText);
    return commonMacros(request, text);
}

ClassSourceGenerator::Outcome ClassSourceGenerator::generate(const Request& request, QString* pathOut, QString* error)
{
    // Cleared here as well as in generateText, so that an early return does not leave the imports
    // of the previous generation in importList().
    imports.clear();
    const QString path = targetPath(request);
    if (path.isEmpty())
        return Outcome::NothingToDo;
    if (pathOut)
        *pathOut = path;
    // These checks come before the path is used on the disk: a name such as "../Cart" contains
    // characters no identifier has, so it cannot lead out of the package folder.
    if (!isJavaIdentifier(request.name))
        return Outcome::InvalidName;
    if (!isDefaultPackage(request.packageName) && !isValidPackageName(request.packageName))
        return Outcome::InvalidPackage;
    const QString templatePath =
        templateFolder + (request.kind == Kind::Class ? QStringLiteral("/class.cft") : QStringLiteral("/interface.cft"));
    if (!QFileInfo(templatePath).isFile()) {
        // Here error holds the bare path of the template, not a sentence.
        if (error)
            *error = templatePath;
        return Outcome::NoTemplate;
    }
    QString templateText;
    // The template is read before the question is asked and before a folder is made, so a failed
    // read leaves the disk as it was.
    if (ReadTextFile(templatePath, templateText, 65001, error) < 0)
        return Outcome::Failed;
    if (QFileInfo::exists(path)) {
        const QString question = QStringLiteral("Confirmation: Overwrite %1? ").arg(path);
        if (!confirmOverwrite || !confirmOverwrite(question))
            return Outcome::Declined;
    }
    // Makes the package folders that do not exist yet; this waits until the user has agreed to any
    // overwrite.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(QFileInfo(path).absolutePath());
        return Outcome::Failed;
    }
    QString text = generateText(request, templateText);
    // Files are written with LF line ends.
    text.replace(CrLf, QStringLiteral("\n"));
    if (WriteTextFile(path, text, 65001, error) < 0)
        return Outcome::Failed;
    return Outcome::Written;
}
