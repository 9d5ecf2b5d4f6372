#pragma once

#include <QString>

class AdmProject;

// The text of a generated Ant build file: lines indented with tabs, attribute values
// escaped for XML, and the class-path filesets of the archive target.
class AntBuildFile {
public:
    void line(int tabs, const QString& text);
    void emptyLine() { m_text += QLatin1Char('\n'); }
    // The whole file; the closing root tag ends it without a line end.
    QString finish() const { return m_text + QStringLiteral("</project>"); }

    // A value for between double quotes.
    static QString value(const QString& text);
    // The source folders' directories joined with the path separator.
    static QString sourceText(const AdmProject& project);
    // One fileset line per class-path entry of the project's containers, then per entry
    // of its JDK profile. jdkFolderByExtension: a JDK entry without extension is a folder
    // (else, like the containers, what the file system says, a missing path a folder).
    void classPathFilesets(const AdmProject& project, int tabs, bool jdkFolderByExtension, bool missingIsFolder);

    // The parts that every kind's build file shares, each target followed by an empty line.
    // The declaration, the generator's comment (each kind writes its own) and the root.
    void header(const AdmProject& project, const QString& comment, const QString& defaultTarget);
    // The properties up to "temp"; mainClass, when not null, adds its property.
    void properties(const AdmProject& project, const QString* mainClass);
    void initTarget();
    void compileTarget();
    // The archive target up to the manifest's attributes.
    void archiveStart(const QString& depends);
    // The rest of the archive target: the jar of every class and of the class path.
    void archiveEnd(const AdmProject& project, bool jdkFolderByExtension, bool missingIsFolder);
    // classesDir: the folder whose class files "clean" deletes, as the file names it.
    void cleanAndJavadocTargets(const QString& classesDir = QStringLiteral("${output}/classes"));

private:
    void fileset(int tabs, const QString& path, bool folder);

    QString m_text;
};
