#pragma once

#include <QString>

// What the JDK Reference command asks of the active Java view: the class of the symbol at
// the caret. The Java editor's view implements it.
class JdkReferenceSource
{
public:
    struct Reference
    {
        QString relativePath;   // package folders and class name, "/"-separated, no extension
        QString classPathEntry; // the class-path entry the class came from
        bool libraryClass = false; // a library or JDK class; false for the project's own sources
    };

    virtual ~JdkReferenceSource() = default;
    // False when no class was found at the caret.
    virtual bool GetJdkReferencePath(Reference& reference) = 0;
};
