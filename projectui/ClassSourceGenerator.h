#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ClassInfo;
class MethodInfo;
class PackageManager;

// Turns the values of the new class and new interface wizard into a Java source file: the
// template of its kind ("class.cft" or "interface.cft") with its macros replaced by the
// package statement, imports, modifiers, names, supertypes and method stubs.
class ClassSourceGenerator
{
public:
    enum class Kind { Class = 1, Interface = 2 };

    struct Request
    {
        Kind kind = Kind::Class;
        QString name;            // without ".java"
        QString sourceDirectory; // the source folder the package lives in
        QString packageName;     // dotted or with "/"; empty or "(Default Package)" for none
        QString superclass;      // class only; simple or dotted
        bool isPublic = true;
        bool isAbstract = false;  // class only
        bool isFinal = false;     // class only
        bool createMain = false;  // class only
        bool createConstructors = false;
        bool createInheritedAbstract = true;
        // Dotted names: the implemented interfaces of a class, the extended ones of an interface.
        QStringList interfaces;
    };

    enum class Outcome { Written, NothingToDo, InvalidName, InvalidPackage, NoTemplate, Declined, Failed };

    // templateFolder holds "class.cft" and "interface.cft"; the package manager (may be null)
    // finds the superclass and the interfaces.
    ClassSourceGenerator(const QString& templateFolder, PackageManager* manager);

    // Asked with "Confirmation: Overwrite <path>? " before an existing file is replaced;
    // without an answerer an existing file is never replaced.
    void setConfirmOverwrite(std::function<bool(const QString& question)> confirm) { confirmOverwrite = std::move(confirm); }

    // Writes the file; path gets its path whenever one was worked out. NothingToDo: no name or
    // no folder; NoTemplate: the kind's template file is missing (error names it).
    Outcome generate(const Request& request, QString* path = nullptr, QString* error = nullptr);

    // The generated text alone (macros of the template text replaced).
    QString generateText(const Request& request, const QString& templateText);
    // The imports gathered by the last generation, in the order they were added.
    const QStringList& importList() const { return imports; }

    // A constructor that passes its parameters on to the superclass constructor.
    static QString GenerateConstructorStub(const MethodInfo& method, QStringList* importList, const QString& className);
    // The stubs of every abstract method a class implementing the interface must provide.
    static QString GenerateInterfaceStubs(const ClassInfo* interfaceClass, QStringList* importList);

    // The file the request makes (empty for an empty name or folder).
    static QString targetPath(const Request& request);
    static bool isDefaultPackage(const QString& packageText);
    // Dotted Java identifiers ("/" taken as "."), none of them a keyword.
    static bool isValidPackageName(const QString& packageText);
    static bool isJavaIdentifier(const QString& text);
    // "dd-MM-yyyy hh:mm AM" of now, the text of the date macros.
    static QString currentDateText();

private:
    QString classText(const Request& request, QString text);
    QString interfaceText(const Request& request, QString text);
    QString commonMacros(const Request& request, QString text) const;
    void addImport(const QString& name);

    QString templateFolder;
    PackageManager* manager;
    QStringList imports;
    std::function<bool(const QString&)> confirmOverwrite;
};
