#pragma once

#include <QString>
#include <QStringList>

// Finding JDK installations on this machine.

// Appends the JDK homes of the "javac" programs found through PATH (":"-separated):
// each PATH folder holding an executable "javac" is followed through its symbolic links
// (/usr/bin/javac -> /etc/alternatives/javac -> <home>/bin/javac) and the folder above
// "bin" is the home. Homes already in the list are skipped. With stopAtFirst the walk
// ends at the first home added.
void FindJdkOnPath(QStringList& homes, bool stopAtFirst);

// Appends JDK homes found in the usual installation folders (/usr/lib/jvm, /usr/java,
// /opt, /usr/local): every sub-folder with an executable "bin/javac", resolved through
// links and skipped when already in the list.
void FindInstalledJdks(QStringList& homes, bool stopAtFirst);

// Same search with an explicit PATH value and explicit installation folders (for tests).
void FindJdkOnPathValue(QStringList& homes, const QString& pathValue, bool stopAtFirst);
void FindJdksInFolders(QStringList& homes, const QStringList& folders, bool stopAtFirst);

// The class library of a JDK: "<home>/lib/rt.jar" when it exists (an old JDK), else every
// "<home>/jmods/*.jmod" archive in name order; empty when neither exists.
QStringList JdkClassLibrary(const QString& home);
