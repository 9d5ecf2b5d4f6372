#pragma once

#include <QString>

// The code-model object of one source file (Java, JSP, HTML or JavaScript).
class ProjectSourceObject {
public:
    enum Kind { Java, Jsp, Html, JavaScript, StandaloneJava };
    virtual ~ProjectSourceObject() = default;
    virtual Kind kind() const = 0;
    virtual void setFilePath(const QString& path) = 0;
};
