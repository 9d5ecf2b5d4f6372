#pragma once

#include <QStringList>

class AdmProject;

// Finds the classes a run profile may start. The code model answers; without one there is none.
class MainClassFinder {
public:
    virtual ~MainClassFinder() = default;
    static MainClassFinder& quiet();

    // Fully qualified names of the classes with a public static "main" method, in the
    // code model's order, of those declared in this project's sources.
    virtual QStringList findMainClasses(AdmProject& project) { (void)project; return {}; }
    // Of those, the ones declared in the source file of that path (nested ones after their
    // outer class).
    virtual QStringList findMainClassesOfFile(AdmProject& project, const QString& path)
    {
        (void)project; (void)path;
        return {};
    }
};
