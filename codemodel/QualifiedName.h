#pragma once

#include "foundation/String.h"

#include <vector>

// A dotted name (or a class-file name with '/' and '$') held as its components, the
// outermost first. An empty vector is a valid name.
class QualifiedName
{
public:
    QualifiedName() = default;
    // Splits at '.'; in class-file form at '/' and then the rest at '$'.
    explicit QualifiedName(const String& text, bool classFile = false);

    String join(char16_t separator) const;
    String toString(bool slash = false) const { return join(slash ? u'/' : u'.'); }
    bool operator==(const QualifiedName& other) const;
    bool operator!=(const QualifiedName& other) const { return !(*this == other); }

    // Components from position up to ';' or limit, split at '/'; position is left on the ';'.
    static QualifiedName fromDescriptorName(const String& descriptor, int& position, int limit);
    void splitLastAtDollar();
    // Index of the component that holds offset within [first, last); offset becomes relative.
    static int componentAt(const std::vector<String>& parts, int& offset);

    int size() const { return int(parts.size()); }
    bool isEmpty() const { return parts.empty(); }
    const String& at(int i) const { return parts[size_t(i)]; }
    const String& last() const { return parts.back(); }
    void append(const String& part) { parts.push_back(part); }
    void clear() { parts.clear(); }

    std::vector<String> parts;
};

bool isValidIdentifierStart(std::string text);
// Type texts match when one is the other preceded by whole dotted components ("String"
// and "java.lang.String"), or when one is empty.
bool typeNamesMatch(String a, String b);
String classNameFromPath(const String& path, char16_t separator);
