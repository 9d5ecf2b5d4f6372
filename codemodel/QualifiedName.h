#pragma once

#include "foundation/String.h"

#include <memory>
#include <vector>

// A dotted name (or a class-file name with '/' and '$') held as its components, the
// outermost first. An empty name is valid.
//
// A member's name may share the components of its outer name instead of copying them: it
// holds the outer name (immutable, counted) and only its own components after it. The names
// of N classes nested one in the other thus take memory in N, not in N * N. at() walks back
// through the shared outer names; join() and == take each component once.
class QualifiedName
{
public:
    QualifiedName() = default;
    // Splits at '.'; in class-file form at '/' and then the rest at '$'.
    explicit QualifiedName(const String& text, bool classFile = false);
    // outer's components, shared, followed by part.
    QualifiedName(const QualifiedName& outer, const String& part);
    QualifiedName(const QualifiedName&) = default;
    QualifiedName(QualifiedName&& other) noexcept;
    QualifiedName& operator=(const QualifiedName&) = default;
    QualifiedName& operator=(QualifiedName&& other) noexcept;
    ~QualifiedName();

    String join(char16_t separator) const;
    String toString(bool slash = false) const { return join(slash ? u'/' : u'.'); }
    bool operator==(const QualifiedName& other) const;
    bool operator!=(const QualifiedName& other) const { return !(*this == other); }

    // Components from position up to ';' or limit, split at '/'; position is left on the ';'.
    static QualifiedName fromDescriptorName(const String& descriptor, int& position, int limit);
    void splitLastAtDollar();
    // Index of the component that holds offset within [first, last); offset becomes relative.
    static int componentAt(const std::vector<String>& parts, int& offset);

    int size() const { return outerSize + int(own.size()); }
    bool isEmpty() const { return size() == 0; }
    const String& at(int i) const;
    const String& last() const;
    void append(const String& part) { own.push_back(part); }
    void clear();

private:
    // The names whose components this one holds, innermost first (this one included).
    std::vector<const QualifiedName*> chain() const;

    // Shared and never changed once shared; outerSize is its size().
    std::shared_ptr<QualifiedName> outer;
    int outerSize = 0;
    std::vector<String> own;
};

bool isValidIdentifierStart(std::string text);
// Type texts match when one is the other preceded by whole dotted components ("String"
// and "java.lang.String"), or when one is empty.
bool typeNamesMatch(String a, String b);
String classNameFromPath(const String& path, char16_t separator);
