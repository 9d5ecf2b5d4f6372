#pragma once

#include "analysis/SourceFileInfo.h"
#include "parsers/java/JavaParseAhead.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class PackageManager;

// Java source files parsed together against a JDK and a class path, outside any project: the
// command-line tools check and resolve through it. Each file's source root follows from its
// package clause and its folder, so that files of several packages find each other.
class SourceFileSet
{
public:
    // The JDK must be loaded (loadJdk) before the first parseAll.
    SourceFileSet();
    ~SourceFileSet();
    SourceFileSet(const SourceFileSet&) = delete;
    SourceFileSet& operator=(const SourceFileSet&) = delete;

    // This machine's JDK: the first found through PATH, else in the usual folders; empty when none.
    static QString defaultJdkHome();
    // Loads the JDK's class library as the boot class path and waits for it. False, with a
    // reason, when the JDK has no class library or the load did not finish.
    static bool loadJdk(const QString& jdkHome, QString* error);

    // Class-path entries (folders and archives) besides the JDK.
    void setClassPath(const QStringList& entries);
    // Reads a file and notes its package and source root; false, with the reason in error (when
    // given), when it cannot be read (missing, no regular file, too large).
    bool addFile(const QString& path, QString* error = nullptr);
    // Parses every added file (in the order added), resolves the imports left pending, and
    // waits for the class loads it started.
    void parseAll();
    // The non-interactive semantic check of every parsed file. Answers the files (as given)
    // left unchecked because their second parse could not read them (see setBodyTreesReleased).
    QStringList checkAll();
    // Whether each file lets the syntax nodes of its bodies go after its parse and again
    // after its check (off by default). Between the two a file holds only its declarations'
    // nodes, and checkAll parses it once more for its check: a set of thousands of files
    // would otherwise hold every tree at once. A set of one file keeps its bodies to its check
    // (there is nothing to save, and its check finds the same model). Queries that need bodies
    // (resolving or completing inside a method) find none in a released file.
    void setBodyTreesReleased(bool released) { bodyTreesReleased = released; }
    // How many threads parse the files' syntax ahead of the one that declares and checks them
    // in order (default: one on a machine of several hardware threads; 0: the caller parses
    // each file itself). The model and the errors are the same either way.
    void setParseWorkers(unsigned workers) { parseWorkers = workers; }

    int fileCount() const { return int(entries.size()); }
    // The path as it was given, and the file's model (null before parseAll).
    QString displayPath(int index) const { return entries[size_t(index)].givenPath; }
    SourceFileInfo* file(int index) const { return entries[size_t(index)].file.get(); }
    // The index of a file by the path given or its absolute path; -1 when not in the set.
    int indexOf(const QString& path) const;
    // The path to print for a source path of the model: as given when the file is in the set.
    QString displayPathOf(const QString& modelPath) const;
    // Made by the first parseAll (after loadJdk); null before.
    PackageManager* packageManager() const { return manager.get(); }

    // The dotted name of the package clause ("" without one).
    static QString readPackageName(const std::string& text);
    // The folder that holds the package's folders: the file's folder without the trailing
    // package path; the file's own folder when the two do not match.
    static QString sourceRootOf(const QString& absolutePath, const QString& packageName);

    // The project file node of a file outside any project: it knows the file's source root only.
    class Binding : public SourceFileBinding
    {
    public:
        explicit Binding(const QString& root) : root(root) {}
        String getSourceFolderPath() const override { return String(root); }
        bool hasOpenDocument() const override { return false; }
        void expandChangedRangeToBlock(int) override {}

    private:
        QString root;
    };

private:
    struct Entry
    {
        QString givenPath;
        QString absolutePath;
        QString packageName;
        QString root;
        std::string text; // until the file is parsed
        std::unique_ptr<Binding> binding;
        SourceFileInfoRef file;
        bool bodiesReleased = false;
    };

    // The parses of the entries at these indexes, in this order, run ahead on the workers.
    // Each entry's text goes to its parse (a file parsed before is read again).
    std::unique_ptr<JavaParseAhead> parseAhead(const std::vector<size_t>& order);
    // Declares an entry from its parse; false when the file could not be read.
    bool parseEntry(Entry& entry, JavaParseAhead::Parsed parsed, bool releaseBodies);

    std::vector<Entry> entries;
    QStringList classPath;
    bool bodyTreesReleased = false;
    unsigned parseWorkers;
    std::unique_ptr<PackageManager> manager;
};
