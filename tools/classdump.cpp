// Prints the code model of a class file, or of an archive entry, in a stable text form;
// with --scan, reads every class of the given archives and reports the failures.
//
//   classdump FILE.class
//   classdump ARCHIVE ENTRY
//   classdump --scan ARCHIVE...
//   classdump --jdk HOME [--cp ENTRY]... --find NAME
//   classdump --jdk HOME [--cp ENTRY]... --search TEXT [--prefix|--contains] [--ignore-case]
//     (the names found over the JDK's boot class path and the --cp entries, then found=N ms=N)
//   classdump --jdk HOME [--cp ENTRY]... --prototype PKG.CLASS
//     (the generated source shown for a class without source, CR LF line ends)

#include "foundation/RegularFile.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassFileRecords.h"
#include "codemodel/JarReader.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PrototypeSource.h"
#include "codemodel/SymbolSearch.h"
#include "codemodel/SymbolsLockState.h"
#include "tools/LineBufferedOutput.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A null String prints as "(null)", so the output tells a missing name or value from an empty one.
std::string text(const String& s)
{
    return s.isNull() ? std::string("(null)") : s.toUtf8();
}

// Keeps the low 16 bits, the width of a class file's access flags, so the result has four digits
// unless the value needs fewer, which are padded with zeros: 0x21 gives "0x0021". Those six
// characters and the terminator fit the 8-byte buffer.
std::string hex4(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%04x", value & 0xFFFFu);
    return buffer;
}

// Writes one line per member, and only the last printf ends it. The caller's extra text is
// appended as it is, so it has to bring its own leading space, as " = 5" or " throws X" do.
void printMember(const char* what, const CommonInfo& member, const std::string& descriptor, const std::string& extra)
{
    unsigned flags = member.modifiers.toAccessFlags();
    std::printf("%s %s %s %s", what, hex4(flags).c_str(), text(member.name).c_str(), descriptor.c_str());
    // The last argument selects the keyword set (2 for methods, 1 for fields, 0 for the class in
    // dumpClass), because the class file format reuses bits: 0x0040 is volatile on a field but
    // bridge on a method.
    std::string keywords = accessFlagsText(uint16_t(flags), std::string(what) == "method" ? 2 : 1);
    if (!keywords.empty())
        std::printf(" [%s]", keywords.c_str());
    if (member.deprecated)
        std::printf(" deprecated");
    if (member.synthetic)
        std::printf(" synthetic");
    std::printf("%s\n", extra.c_str());
}

// The class file's own name: a nested class's record of itself among its inner classes
// keeps the '$' that the model's qualified name turns into a separator.
std::string binaryNameOf(const ClassInfo& cls)
{
    // The slashed form is the key for the search below. For a nested class C in a/B it is a/B/C,
    // with nothing left to show where the '$' stood.
    const QString slashed = cls.qualifiedName.toString(true).toCString();
    for (const auto& record : cls.extraMembers) {
        const auto* inner = dynamic_cast<const InnerClassInfo*>(record.get());
        // Each candidate is compared with its '$' turned into '/': a record named a/B$C becomes
        // a/B/C, matches, and is returned unchanged as a/B$C. Records without an inner name are
        // passed over.
        if (inner && !inner->innerClassName.isNull() &&
            QString(inner->innerClassName.toCString()).replace(QLatin1Char('$'), QLatin1Char('/')) == slashed)
            return inner->innerClassName.toUtf8();
    }
    // With no matching record, as for a top-level class, the slashed name is printed as it stands.
    return slashed.toStdString();
}

// Reads the model without taking the symbols lock itself; dumpBytes holds it around both the parse
// and this call.
void dumpClass(const ClassInfo& cls)
{
    unsigned flags = cls.modifiers.toAccessFlags();
    std::printf("class %s\n", binaryNameOf(cls).c_str());
    std::printf("flags %s [%s]\n", hex4(flags).c_str(), accessFlagsText(uint16_t(flags), 0).c_str());
    std::printf("super %s\n", cls.superclass.toString(true).toUtf8().c_str());
    for (const QualifiedName& i : cls.interfaces)
        std::printf("interface %s\n", i.toString(true).toUtf8().c_str());
    if (!cls.sourceFileName.isNull())
        std::printf("source %s\n", cls.sourceFileName.toUtf8().c_str());
    for (const auto& entry : cls.fields) {
        const FieldInfo* field = dynamic_cast<const FieldInfo*>(entry.second.get());
        if (!field)
            continue;
        std::string extra;
        // Only a field with an initializer gets the " = value" part; the others end after their
        // flags and markers.
        if (const Object* value = field->getInitializer())
            extra = " = " + text(value->toString());
        printMember("field", *field, field->type.toDescriptor(), extra);
    }
    for (const auto& entry : cls.methods) {
        const MethodInfo* method = dynamic_cast<const MethodInfo*>(entry.second.get());
        if (!method)
            continue;
        // The descriptor is put together from the model's types: parameters in order without
        // separators, then the result type. A method taking int and long and returning void gives
        // (IJ)V.
        std::string descriptor = "(";
        for (int i = 0; i < method->getParameterCount(); ++i)
            descriptor += method->getParameterType(i).toDescriptor();
        descriptor += ")" + method->resultType.toDescriptor();
        std::string extra;
        // The empty string marks the first name, so two exceptions give " throws A,B".
        for (const std::string& thrown : method->getThrownNames())
            extra += (extra.empty() ? " throws " : ",") + thrown;
        printMember("method", *method, descriptor, extra);
    }
    for (const auto& record : cls.extraMembers)
        if (record)
            std::printf("inner %s\n", text(record->toString()).c_str());
}

bool isClassEntry(const std::string& name)
{
    // Requiring more than the suffix's length rejects a bare ".class" and keeps the subtraction of
    // the two sizes from wrapping below zero. The comparison is case-sensitive.
    const std::string suffix = ".class";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // Looks at the last path segment alone, so a module descriptor is skipped in a subfolder too,
    // such as META-INF/versions/9/module-info.class. It describes a module, not a class.
    size_t slash = name.rfind('/');
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return file != "module-info.class";
}

// Exit code 0 means that nothing failed. Archives that cannot be opened or read count in failed
// beside the classes, so failed is not a share of classes.
int scan(int argc, char** argv)
{
    long classes = 0;
    long failed = 0;
    std::vector<std::string> failures;
    QElapsedTimer timer;
    timer.start();
    // Held for the whole run, since every parse below builds model objects under it.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (int a = 2; a < argc; ++a) {
        JarReader jar(String::fromStdString(argv[a]));
        // An archive that does not open is counted and the scan goes on with the next one.
        if (!jar.open()) {
            ++failed;
            failures.push_back(std::string(argv[a]) + ": cannot open the archive");
            continue;
        }
        std::vector<uint8_t> bytes;
        // Any flag ends the walk, be it the normal end or an error; the check after the loop tells
        // the two apart.
        for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile()) {
            std::string name = jar.getCurrentNameBytes();
            if (!isClassEntry(name))
                continue;
            ++classes;
            QString reason;
            ClassInfoRef cls;
            // The buffer is reused from entry to entry, so a failed read must not reach the
            // parser: the bytes could still be those of the previous class.
            bool ok = jar.readCurrentEntry(bytes);
            if (!ok)
                reason = QStringLiteral("cannot read the entry");
            else
                ok = parseClassFileSafely(bytes.data(), bytes.size(), cls, &reason);
            if (!ok) {
                ++failed;
                // Messages for classes stop at ten while the count goes on, which keeps memory
                // small on a badly broken archive.
                if (failures.size() < 10)
                    failures.push_back(name + ": " + reason.toStdString());
            }
            // Leaves before goToNextFile runs again, so the check below sees the error flag as the
            // read left it.
            if (jar.getFlags() & JarReader::ErrorReported)
                break;
        }
        if (jar.getFlags() & JarReader::ErrorReported) {
            ++failed;
            failures.push_back(std::string(argv[a]) + ": error while reading the archive");
        }
    }
    std::printf("classes=%ld failed=%ld ms=%lld\n", classes, failed, static_cast<long long>(timer.elapsed()));
    for (size_t i = 0; i < failures.size() && i < 10; ++i)
        std::printf("%s\n", failures[i].c_str());
    return failed == 0 ? 0 : 1;
}

// Shared end of the single-file and archive-entry modes. The lock is taken before the parse and
// kept until the dump is printed.
int dumpBytes(const std::vector<uint8_t>& bytes)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef cls;
    QString reason;
    if (!parseClassFileSafely(bytes.data(), bytes.size(), cls, &reason)) {
        std::fprintf(stderr, "classdump: %s\n", reason.toUtf8().constData());
        return 1;
    }
    dumpClass(*cls);
    return 0;
}

// Name search over a JDK and class-path entries.
int findNames(int argc, char** argv)
{
    QString jdk, pattern;
    QStringList classPath;
    // The options share this one variable, so the last one given decides: --find and --search
    // differ in nothing but name, and a --prefix after --prototype turns the request into a prefix
    // search.
    enum { Exact, Prefix, Contains, Prototype } how = Exact;
    bool ignoreCase = false, haveQuery = false;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        // An option that stands last without its value matches no branch that needs one and ends
        // in the unknown-argument message.
        const bool hasValue = a + 1 < argc;
        if (arg == "--jdk" && hasValue)
            jdk = QString::fromLocal8Bit(argv[++a]);
        else if (arg == "--cp" && hasValue)
            classPath << QString::fromLocal8Bit(argv[++a]);
        else if ((arg == "--find" || arg == "--search") && hasValue) {
            pattern = QString::fromLocal8Bit(argv[++a]);
            haveQuery = true;
        } else if (arg == "--prototype" && hasValue) {
            pattern = QString::fromLocal8Bit(argv[++a]);
            how = Prototype;
            haveQuery = true;
        } else if (arg == "--prefix")
            how = Prefix;
        else if (arg == "--contains")
            how = Contains;
        else if (arg == "--ignore-case")
            ignoreCase = true;
        else {
            std::fprintf(stderr, "classdump: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (jdk.isEmpty() || !haveQuery) {
        std::fprintf(stderr, "classdump: --jdk HOME and --find NAME, --search TEXT or --prototype CLASS are needed\n");
        return 2;
    }
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    const QStringList boot = bootClassPathOfJdk(jdk);
    if (boot.isEmpty()) {
        std::fprintf(stderr, "classdump: no class library in %s\n", qPrintable(jdk));
        return 1;
    }
    db.setBootClassPath(boot);
    // The wait, at most ten minutes, comes before the timer starts, so the printed ms covers the
    // search and not the loading of the JDK.
    db.waitForBootstrap(600000);
    PackageManager manager(nullptr);
    if (!classPath.isEmpty())
        manager.setClassPath(classPath, PackageManager::ClassPathList);
    if (how == Prototype) {
        int status = 0;
        {
            // The inner block releases the lock before the wait for jobs below; a job that needed
            // it could otherwise never finish.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            const ClassInfoRef cls = manager.findClassByName(pattern);
            if (cls)
                std::fputs(GeneratePrototypeSource(cls).toUtf8().constData(), stdout);
            else {
                std::fprintf(stderr, "classdump: no class %s\n", qPrintable(pattern));
                status = 1;
            }
        }
        // std::_Exit does not flush stdio, so without this call buffered output could be lost.
        std::fflush(stdout);
        db.shutdownSymbolsDatabase();
        db.getCoreManager().waitForJobs();
        // Ends the process without running destructors or exit handlers, so manager and the global
        // objects are never torn down.
        std::_Exit(status);
    }
    QElapsedTimer timer;
    timer.start();
    const String text(pattern);
    // The searches take the opposite of ignoreCase as their last argument. They run before this
    // function takes the lock, which it holds only while the names are printed.
    RefVector<LSymbol> found = how == Contains ? findSymbolsContaining(text, &manager, false, !ignoreCase)
                               : how == Prefix ? findSymbolsStartingWith(text, &manager, false, !ignoreCase)
                                               : findSymbolsNamed(text, &manager, false, !ignoreCase);
    const qint64 ms = timer.elapsed();
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const LSymbolRef& symbol : found)
            std::printf("%s\n", qualifiedSymbolName(*symbol).toUtf8().constData());
    }
    std::printf("found=%d ms=%lld\n", int(found.size()), static_cast<long long>(ms));
    std::fflush(stdout);
    // Background work of the model ends before the process does.
    db.shutdownSymbolsDatabase();
    db.getCoreManager().waitForJobs();
    // A search that finds nothing still exits with 0 and prints found=0; only --prototype reports
    // a missing class as a failure.
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    lineBufferedOutput();
    if (argc >= 2 && std::string(argv[1]) == "--scan")
        return scan(argc, argv);
    // Has to come before the checks on argc: "--jdk HOME" alone makes argc 3 and would be read as
    // an archive and an entry. The option may stand anywhere, except that a leading --scan has
    // already won.
    for (int a = 1; a < argc; ++a)
        if (std::string(argv[a]) == "--jdk")
            return findNames(argc, argv);
    if (argc == 2) {
        QString reason;
        const std::optional<QByteArray> all = RegularFile::readWhole(QString::fromLocal8Bit(argv[1]), &reason);
        if (!all) {
            std::fprintf(stderr, "classdump: %s\n", qPrintable(reason));
            return 1;
        }
        return dumpBytes(std::vector<uint8_t>(all->begin(), all->end()));
    }
    if (argc == 3) {
        JarReader jar(String::fromStdString(argv[1]));
        std::vector<uint8_t> bytes;
        // The order matters: the archive must be open before the entry is located, and located
        // before it is read. The first step to fail skips the rest, and all three share one
        // message.
        if (!jar.open() || !jar.locateFile(String::fromStdString(argv[2])) || !jar.readCurrentEntry(bytes)) {
            std::fprintf(stderr, "classdump: cannot read %s in %s\n", argv[2], argv[1]);
            return 1;
        }
        return dumpBytes(bytes);
    }
    std::fprintf(stderr, "usage: classdump FILE.class | classdump ARCHIVE ENTRY | classdump --scan ARCHIVE... | "
                         "classdump --jdk HOME [--cp ENTRY]... (--find NAME | --search TEXT [--prefix|--contains] [--ignore-case] | --prototype CLASS)\n");
    // Exit code 2 stands for a wrong command line, here and in findNames; 1 stands for input that
    // could not be read, parsed or found.
    return 2;
}
