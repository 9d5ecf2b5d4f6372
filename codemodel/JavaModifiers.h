#pragma once

#include "foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

// The modifiers of a declaration. Each modifier is coded by the bit number of its
// class-file access flag (0 public ... 11 strictfp); 12 threadsafe, 9 interface,
// 13 annotation type and 14 enum have no printed name.
class JavaModifiers
{
public:
    enum Code {
        Public = 0, Private = 1, Protected = 2, Static = 3, Final = 4, Synchronized = 5, Volatile = 6,
        Transient = 7, Native = 8, Interface = 9, Abstract = 10, Strictfp = 11, Threadsafe = 12,
        Annotation = 13, Enum = 14, None = 15
    };
    static constexpr int CodeCount = 15;

    JavaModifiers() = default;
    virtual ~JavaModifiers() = default;
    JavaModifiers(const JavaModifiers&) = default;
    JavaModifiers& operator=(const JavaModifiers&) = default;

    void set(int code)
    {
        if (code >= 0 && code < CodeCount)
            bits |= uint16_t(1u << code);
    }
    void clear(int code)
    {
        if (code >= 0 && code < CodeCount)
            bits &= uint16_t(~(1u << code));
    }
    bool test(int code) const { return code >= 0 && code < CodeCount && (bits >> code) & 1u; }
    bool isEmpty() const { return bits == 0; }

    virtual String toString() const;
    void names(std::vector<String>& out) const;
    // The codes of the class-file access flags (0 to 11) as their mask.
    uint16_t toAccessFlags() const { return uint16_t(bits & 0x0FFFu); }
    static JavaModifiers fromAccessFlags(uint16_t mask);

    // Node is any AST reference with getType(), getText() (UTF-8), getFirstChild()
    // and getNextSibling(), so the model does not depend on the parser's node class.
    template <class Node>
    static JavaModifiers fromAst(const Node& node);
    template <class Node>
    static int codeOfNode(const Node& node);

    static int codeOfName(const std::string& text);
    static int modifierCodeOfToken(int tokenType);

    // Codes in print order; the iterator of the set walks this order.
    static const int outputOrder[CodeCount];
    // Name texts by code ("" for the unnamed codes).
    static const char* const nameTable[CodeCount];

    bool operator==(const JavaModifiers& other) const { return bits == other.bits; }

private:
    uint16_t bits = 0;
};

// Keywords of the set bits of an access-flag mask; kind 0 class, 2 method, other: field.
std::string accessFlagsText(uint16_t mask, int kind);
const char* accessFlagKeyword(uint16_t bit, int kind);

// Token numbers of the Java parser's vocabulary that the model reads from trees.
namespace JavaTokens {
inline constexpr int MODIFIERS = 5;
inline constexpr int TYPE = 13;
inline constexpr int ARRAY_DECLARATOR = 17;
inline constexpr int ANNOTATION = 55;
inline constexpr int TYPE_ARGUMENTS = 59;
inline constexpr int TYPE_ARGUMENT = 60;
inline constexpr int WILDCARD_TYPE = 63;
inline constexpr int TYPE_UPPER_BOUNDS = 64;
inline constexpr int TYPE_LOWER_BOUNDS = 65;
inline constexpr int DOT = 69;
} // namespace JavaTokens

template <class Node>
int JavaModifiers::codeOfNode(const Node& node)
{
    int code = modifierCodeOfToken(node->getType());
    if (code != -1)
        return code;
    if (node->getType() == JavaTokens::ANNOTATION)
        return None;
    return codeOfName(node->getText());
}

template <class Node>
JavaModifiers JavaModifiers::fromAst(const Node& node)
{
    JavaModifiers result;
    if (!node || node->getType() != JavaTokens::MODIFIERS)
        return result;
    for (auto child = node->getFirstChild(); child; child = child->getNextSibling()) {
        int code = codeOfNode(child);
        if (code < CodeCount)
            result.set(code);
    }
    return result;
}
