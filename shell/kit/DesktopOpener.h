#pragma once

#include <QString>

#include <functional>

// Opens documents, folders and web addresses with the desktop's handler ("open" verb).
// Tests install an opener that records the address and answers with a result.
class DesktopOpener
{
public:
    // Results as the callers read them: Opened, or the "not found" answers of a local page.
    enum Result { Opened = 33, FileNotFound = 2, PathNotFound = 3 };

    using Opener = std::function<int(const QString& address)>;

    // Opens a "file:" address or a web address. A "file:" address whose file does not exist
    // answers FileNotFound without asking the desktop.
    static int open(const QString& address);
    static void setOpener(Opener opener);
};
