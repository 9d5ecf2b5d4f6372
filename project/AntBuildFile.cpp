/*
 * Builds the text of a project's Ant build file, line by line in m_text. The pieces must be called
 * in document order: the header, the properties, then the targets, which use properties such as
 * ${output} and name each other in depends. Project names and paths are escaped by value(), while
 * ${...} references are written as they are for Ant to resolve when it runs.
 */
#include "project/AntBuildFile.h"

#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmLibrary.h"
#include "foundation/PathUtils.h"
#include "project/AdmProject.h"

#include <QFileInfo>

void AntBuildFile::line(int tabs, const QString& text)
{
    m_text += QString(tabs, QLatin1Char('\t')) + text + QLatin1Char('\n');
}

// Escapes the ampersand, the angle brackets and the double quote but not the apostrophe, so the
// result belongs in double-quoted attributes.
QString AntBuildFile::value(const QString& text)
{
    return text.toHtmlEscaped();
}

QString AntBuildFile::sourceText(const AdmProject& project)
{
    QStringList dirs;
    for (const auto& src : project.sourceFolders())
        dirs.append(src->getPath());
    // Ant takes the colon as a path separator on every platform: src and gen give src:gen.
    return dirs.join(QLatin1Char(':'));
}

void AntBuildFile::fileset(int tabs, const QString& path, bool folder)
{
    if (folder)
        line(tabs, QStringLiteral("<fileset dir=\"%1\" includes=\"**/*.*\" /> ").arg(value(path)));
    else
        line(tabs, QStringLiteral("<fileset file=\"%1\" /> ").arg(value(path)));
}

void AntBuildFile::classPathFilesets(const AdmProject& project, int tabs, bool jdkFolderByExtension, bool missingIsFolder)
{
    // Paths are written as stored (Ant resolves them against the project folder, its
    // base folder); they are looked up on disk the same way.
    const QString base = project.getProjectFolder();
    // The disk decides between folder and file; missingIsFolder counts only for a path that is not
    // there.
    auto isFolder = [missingIsFolder, &base](const QString& path) {
        const QFileInfo info(ResolveStoredPath(base, path));
        return info.exists() ? info.isDir() : missingIsFolder;
    };
    for (AdmLibraryContainer* c : project.containers().items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(c)) {
            fileset(tabs, entry->getPath(), isFolder(entry->getPath()));
        } else if (auto* lib = dynamic_cast<AdmLibrary*>(c)) {
            for (const auto& e : lib->entries())
                fileset(tabs, e->getPath(), isFolder(e->getPath()));
        }
    }
    // With jdkFolderByExtension the name alone decides, without the disk: lib/rt.jar is a file,
    // lib/classes a folder.
    if (const AdmCompiler* jdk = project.getCompiler())
        for (const auto& e : jdk->entries())
            fileset(tabs, e->getPath(),
                    jdkFolderByExtension ? GetFileExtension(e->getPath()).isEmpty() : isFolder(e->getPath()));
}

// Must come first, since an XML declaration may stand only at the start of a document. The project
// element stays open for what follows, and comment is written unescaped.
void AntBuildFile::header(const AdmProject& project, const QString& comment, const QString& defaultTarget)
{
    line(0, QStringLiteral("<?xml version=\"1.0\"?> "));
    line(0, comment);
    // The base folder is relative to the build file, which therefore has to lie one folder below
    // the project's. One arg call fills both places, so a %2 inside a project name is not taken
    // for a placeholder.
    line(0, QStringLiteral("<project name=\"%1\" default=\"%2\" basedir=\"../.\">").arg(value(project.getName()), defaultTarget));
}

void AntBuildFile::properties(const AdmProject& project, const QString* mainClass)
{
    line(1, QStringLiteral("<property name=\"dirs.base\" value=\"${basedir}\"/>"));
    line(1, QStringLiteral("<property name=\"src\"   value=\"%1\" />").arg(value(sourceText(project))));
    line(1, QStringLiteral("<property name=\"output\" value=\"%1\"/>").arg(value(project.getOutputRoot())));
    line(1, QStringLiteral("<property name=\"projectClasspaths\" value=\"%1\" />").arg(value(project.getClasspath(true))));
    line(1, QStringLiteral("<property name=\"temp\" value=\"${dirs.base}/temp\"/>"));
    // A null mainClass leaves the property out; an empty one still writes it.
    if (mainClass)
        line(1, QStringLiteral("<property name=\"mainClass\" value=\"%1\"/>").arg(value(*mainClass)));
}

void AntBuildFile::initTarget()
{
    line(1, QStringLiteral("<target name=\"init\">"));
    line(2, QStringLiteral("<tstamp/>"));
    line(2, QStringLiteral("<mkdir dir=\"${output}\"/>"));
    line(2, QStringLiteral("<mkdir dir=\"${output}/classes\"/>"));
    line(2, QStringLiteral("<mkdir dir=\"${output}/lib\"/>"));
    line(1, QStringLiteral("</target>"));
    emptyLine();
}

void AntBuildFile::compileTarget()
{
    line(1, QStringLiteral("<target name=\"compile\" depends=\"init\" description=\"Compile project\">"));
    line(2, QStringLiteral("<echo>Compiling project</echo>"));
    line(2, QStringLiteral("<javac srcdir=\"${src}\" destdir=\"${output}/classes\" includes=\"**/*.java\" "));
    line(2, QStringLiteral("classpath=\"${output}:${projectClasspaths}\" "));
    line(0, QStringLiteral(" \t\tdebug=\"on\" />"));
    line(1, QStringLiteral("</target>"));
    emptyLine();
}

// Ends inside the open manifest element, so more attribute lines can follow before archiveEnd
// closes it.
void AntBuildFile::archiveStart(const QString& depends)
{
    line(1, QStringLiteral("<target name=\"archive\" depends=\"%1\" description=\"Creates the JAR file\">").arg(depends));
    line(2, QStringLiteral("<property name=\"manifest.mf\" "));
    line(3, QStringLiteral("location=\"${output}/manifest.mf\" />"));
    line(2, QStringLiteral("<manifest file=\"${manifest.mf}\" >"));
    line(3, QStringLiteral("<attribute name=\"Built-By\" value=\"${user.name}\"/>"));
    line(3, QStringLiteral("<attribute name=\"Sealed\" value=\"true\"/>"));
}

void AntBuildFile::archiveEnd(const AdmProject& project, bool jdkFolderByExtension, bool missingIsFolder)
{
    line(2, QStringLiteral("</manifest>"));
    line(2, QStringLiteral("<jar destfile=\"${output}/%1.jar\" duplicate=\"preserve\" manifest=\"${manifest.mf}\">")
                .arg(value(project.getName())));
    // Every class of every package goes into the archive, not only the top folder's.
    line(3, QStringLiteral("<fileset dir=\"${output}/classes\" includes=\"**/*.*\" /> "));
    // Must follow the project's own classes: duplicate="preserve" keeps the first file of a name,
    // so a library's copy does not displace the project's.
    classPathFilesets(project, 3, jdkFolderByExtension, missingIsFolder);
    line(2, QStringLiteral("</jar>"));
    line(1, QStringLiteral("</target>"));
    emptyLine();
}

// Clean deletes .class files and leaves other files in place. classesDir goes in unescaped, so it
// must come ready for an attribute.
void AntBuildFile::cleanAndJavadocTargets(const QString& classesDir)
{
    line(1, QStringLiteral("<target name=\"clean\" description=\"Cleaning project\">"));
    line(2, QStringLiteral("<delete verbose=\"true\">"));
    line(3, QStringLiteral("<fileset dir=\"%1\" includes=\"**/*.class\"/>").arg(classesDir));
    line(2, QStringLiteral("</delete>"));
    line(1, QStringLiteral("</target>"));
    emptyLine();
    line(1, QStringLiteral("<target name=\"javadoc\" depends=\"init\" description=\"Create Javadoc\">"));
    line(2, QStringLiteral("<javadoc destdir=\"${output}/javadoc/\" >"));
    line(3, QStringLiteral("<fileset dir=\"${src}/\" includes=\"**/*.java\"/>"));
    line(2, QStringLiteral("</javadoc>"));
    line(1, QStringLiteral("</target>"));
    emptyLine();
}
