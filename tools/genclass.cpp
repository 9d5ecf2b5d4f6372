// Runs the new-class generator outside the IDE:
//   genclass --jdk HOME --templates DIR --dir SRCROOT --name N [--package P] [--super C] [--ctors]
//            [--implements I,...] [--main] [--abstract|--final] [--interface]
// The JDK's class library answers the superclass and interface look-ups; the written path is
// printed. With --interface, --implements lists the extended interfaces.

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "projectui/ClassSourceGenerator.h"
#include "tools/LineBufferedOutput.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

// Fills one generator request from the arguments, loads the JDK's class library into the global
// symbols database, and runs ClassSourceGenerator with a PackageManager for its look-ups. The
// library is set and waited for before the generator starts, as the superclass and interfaces are
// looked up there. Exit code 2 means bad arguments, 1 that no library was found or no class was
// written, and 0 that the path was printed.
int main(int argc, char** argv)
{
    lineBufferedOutput();
    QCoreApplication app(argc, argv);
    QString jdk, templates;
    ClassSourceGenerator::Request request;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        const bool hasValue = a + 1 < argc;
        // Moves a on to the value and reads it, so it may be called just once per option and only
        // when hasValue is true. The loop's own ++a then steps past the value.
        auto value = [&] { return QString::fromLocal8Bit(argv[++a]); };
        if (arg == "--jdk" && hasValue)
            jdk = value();
        else if (arg == "--templates" && hasValue)
            templates = value();
        else if (arg == "--dir" && hasValue)
            request.sourceDirectory = value();
        else if (arg == "--name" && hasValue)
            request.name = value();
        else if (arg == "--package" && hasValue)
            request.packageName = value();
        else if (arg == "--super" && hasValue)
            request.superclass = value();
        else if (arg == "--implements" && hasValue)
            request.interfaces = value().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (arg == "--ctors")
            request.createConstructors = true;
        else if (arg == "--main")
            request.createMain = true;
        else if (arg == "--abstract")
            request.isAbstract = true;
        else if (arg == "--final")
            request.isFinal = true;
        else if (arg == "--interface")
            request.kind = ClassSourceGenerator::Kind::Interface;
        else {
            // An option that needs a value but stands last also ends here, because its condition
            // includes hasValue.
            std::fprintf(stderr, "genclass: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (jdk.isEmpty() || templates.isEmpty() || request.sourceDirectory.isEmpty() || request.name.isEmpty()) {
        std::fprintf(stderr, "genclass: --jdk HOME --templates DIR --dir SRCROOT --name N are needed\n");
        return 2;
    }
    // Refused before the JDK is loaded, so a contradictory request costs no waiting.
    if (request.isAbstract && request.isFinal) {
        std::fprintf(stderr, "genclass: a class is either abstract or final\n");
        return 2;
    }
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    const QStringList boot = bootClassPathOfJdk(jdk);
    if (boot.isEmpty()) {
        std::fprintf(stderr, "genclass: no class library in %s\n", qPrintable(jdk));
        return 1;
    }
    db.setBootClassPath(boot);
    db.waitForBootstrap(600000);
    int status = 0;
    {
        // The generator holds a pointer to the manager, so it is declared second and destroyed
        // first. The block ends both before the database they work with is shut down.
        PackageManager manager(nullptr);
        ClassSourceGenerator generator(templates, &manager);
        QString path, error;
        switch (generator.generate(request, &path, &error)) {
        case ClassSourceGenerator::Outcome::Written:
            std::printf("%s\n", path.toLocal8Bit().constData());
            break;
        case ClassSourceGenerator::Outcome::Declined:
            // Path is set in this case too: it names the file that stands in the way.
            std::fprintf(stderr, "genclass: %s exists\n", qPrintable(path));
            status = 1;
            break;
        case ClassSourceGenerator::Outcome::InvalidName:
            std::fprintf(stderr, "genclass: not a class name: %s\n", qPrintable(request.name));
            status = 1;
            break;
        case ClassSourceGenerator::Outcome::InvalidPackage:
            std::fprintf(stderr, "genclass: Error: Package name not valid\n");
            status = 1;
            break;
        default:
            std::fprintf(stderr, "genclass: nothing written %s\n", qPrintable(error));
            status = 1;
        }
    }
    // std::_Exit does not flush the C streams, so without this call the printed path could be
    // lost.
    std::fflush(stdout);
    db.shutdownSymbolsDatabase();
    db.getCoreManager().waitForJobs();
    // Ends the process without running destructors or exit handlers, which is why the database is
    // shut down and its jobs are awaited by hand just before.
    std::_Exit(status);
}
