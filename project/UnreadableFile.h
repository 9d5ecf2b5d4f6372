#pragma once

#include <QString>

class ProjectPrompts;

// A file the program reads at start (the settings, the snippets) that exists but cannot be
// read is moved aside before anything can write over it, and the user is told which file it
// was, what is wrong with it, where it is kept and what is used instead. An earlier kept copy
// is never replaced: the first copy is "NAME.bak", later ones "NAME.bak2", "NAME.bak3" and so
// on.
class UnreadableFile {
public:
    // Moves path to the first free backup name; that name, or empty when the file could not
    // be moved (it then stays where it is).
    static QString keepAside(const QString& path);
    // The first backup name that no file holds.
    static QString freeBackupName(const QString& path);
    // What the user is told: the file, the reason, where it is kept (empty: it could not be
    // moved and stays) and what is used instead.
    static QString message(const QString& path, const QString& reason, const QString& keptAs, const QString& usedInstead);
    // keepAside, then the message logged and shown (warning icon); the backup's name or empty.
    static QString setAside(const QString& path, const QString& reason, const QString& usedInstead, ProjectPrompts& prompts);
};
