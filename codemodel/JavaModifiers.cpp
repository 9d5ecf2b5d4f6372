/*
 * Converts modifier sets to text, and builds them or their codes from names, parser tokens and
 * class-file masks. A set is a word of bits numbered by code, so the tables, the token switch and
 * the mask conversion must agree on that numbering. The free functions print raw masks, where some
 * bits read differently by kind.
 */
#include "codemodel/JavaModifiers.h"

// Code 12 is absent, so a threadsafe bit is not printed; 15 is no valid code, which is why the
// loops check against CodeCount.
const int JavaModifiers::outputOrder[CodeCount] = {0, 2, 1, 10, 3, 4, 5, 8, 11, 7, 6, 9, 13, 14, 15};

const char* const JavaModifiers::nameTable[CodeCount] = {
    "public", "private", "protected", "static", "final", "synchronized", "volatile", "transient",
    "native", "", "abstract", "strictfp", "threadsafe", "", ""};

void JavaModifiers::names(std::vector<String>& out) const
{
    for (int code : outputOrder)
        if (code < CodeCount && test(code))
            out.push_back(String(nameTable[code]));
}

String JavaModifiers::toString() const
{
    QString text;
    bool any = false;
    for (int code : outputOrder) {
        if (code < CodeCount && test(code)) {
            text += QLatin1String(nameTable[code]);
            text += QLatin1Char(' ');
            any = true;
        }
    }
    if (any)
        text.chop(1);
    return String(text);
}

JavaModifiers JavaModifiers::fromAccessFlags(uint16_t mask)
{
    JavaModifiers result;
    // Only codes 0 to 11 are taken: bit 12 of a class-file mask marks synthetic members, not
    // threadsafe.
    result.bits = mask & 0x0FFF;
    return result;
}

int JavaModifiers::codeOfName(const std::string& text)
{
    // Unnamed codes have empty texts in the table, so an empty name would otherwise match
    // Interface.
    if (text.empty())
        return None;
    for (int code = 0; code < CodeCount; ++code)
        if (text == nameTable[code])
            return code;
    return None;
}

int JavaModifiers::modifierCodeOfToken(int tokenType)
{
    switch (tokenType) {
    case 95: return Public;
    case 94: return Private;
    case 96: return Protected;
    case 73: return Static;
    case 43: return Final;
    case 100: return Synchronized;
    case 101: return Volatile;
    case 97: return Transient;
    case 98: return Native;
    case 44: return Abstract;
    case 45: return Strictfp;
    case 99: return Threadsafe;
    // Differs from None so that codeOfNode goes on to try the node's text.
    default: return -1;
    }
}

const char* accessFlagKeyword(uint16_t bit, int kind)
{
    switch (bit) {
    case 0x0001: return "public";
    case 0x0002: return "private";
    case 0x0004: return "protected";
    case 0x0008: return "static";
    case 0x0010: return "final";
    case 0x0020: return kind == 2 ? "synchronized" : kind == 0 ? "super" : nullptr;
    // Methods use these two bits for compiler marks.
    case 0x0040: return kind == 2 ? "bridge" : "volatile";
    case 0x0080: return kind == 2 ? "varargs" : "transient";
    case 0x0100: return "native";
    case 0x0200: return "interface";
    case 0x0400: return "abstract";
    case 0x0800: return "strict";
    default: return nullptr;
    }
}

std::string accessFlagsText(uint16_t mask, int kind)
{
    std::string text;
    // The counter is wider than the mask: after 0x8000 it becomes 0x10000 and ends the loop, where
    // 16 bits would wrap to 0. Mask 0x0019 gives "public static final".
    for (uint32_t bit = 1; bit <= mask && bit <= 0x8000; bit <<= 1) {
        if (!(mask & bit))
            continue;
        if (const char* keyword = accessFlagKeyword(uint16_t(bit), kind)) {
            if (!text.empty())
                text += ' ';
            text += keyword;
        }
    }
    return text;
}
