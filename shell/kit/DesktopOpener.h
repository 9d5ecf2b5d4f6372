#pragma once

#include <QString>

#include <functional>

// Opens documents, folders and web addresses with the desktop's handler ("open" verb).
// Tests install an opener that records the address and answers with a result.
class DesktopOpener
{
public:
    // Results as the callers read them: Opened, the "not found" answers of a local page, or
    // no program on the desktop to open it with (the user has been told).
    enum Result { Opened = 33, FileNotFound = 2, PathNotFound = 3, NoHandler = 31 };

    using Opener = std::function<int(const QString& address)>;

    // Opens a "file:" address or a web address. A "file:" address whose file does not exist
    // answers FileNotFound without asking the desktop. When the desktop has no program for it
    // (no browser), a message box names what could not be opened and where it is.
    static int open(const QString& address);
    // The same, telling nobody when no program opens it (the caller says so itself).
    enum Telling { Quiet };
    static int open(const QString& address, Telling quiet);
    static void setOpener(Opener opener);
};
