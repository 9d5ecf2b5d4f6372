#pragma once

#include "project/MainClassFinder.h"

// Finds a project's main classes in the code model: the project's sources are parsed
// first (the background parse, waited for), then the classes of the project's own package
// manager that declare a public static void "main" are listed.
class CodeModelMainClassFinder : public MainClassFinder {
public:
    QStringList findMainClasses(AdmProject& project) override;
    QStringList findMainClassesOfFile(AdmProject& project, const QString& path) override;
};
