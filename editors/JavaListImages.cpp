/*
 * Builds small two-colour pictures as XPM text in memory and hands out pointers into it. The whole
 * set is drawn on the first request and kept in a static array, so a returned pointer stays good
 * until the program shuts down and must not be freed.
 */
#include "editors/JavaListImages.h"

#include <array>
#include <string>

namespace {
// A square (classes, packages: 16 pixels; members: 12) or a diamond (methods) in the
// member's colour: red private, yellow protected, green other; blue classes, brown packages.
std::string makeImage(int size, bool diamond, const char* colour)
{
    std::string x = "/* XPM */\nstatic char *image[] = {\n\"" + std::to_string(size) + " " + std::to_string(size) + " 2 1\",\n";
    x += "\". c None\",\n\"# c ";
    x += colour;
    x += "\",\n";
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        x += '"';
        for (int c = 0; c < size; ++c) {
            // There is no middle pixel in an even size, so the distance counts from 1 on either
            // side: with size 12, columns 5 and 6 give 1, columns 0 and 11 give 6.
            const int dx = c < centre ? centre - c : c - centre + 1;
            const int dy = y < centre ? centre - y : y - centre + 1;
            // For size 12 the diamond's limit is 7: the top row (dy 6) fills two pixels, the row
            // with dy 1 all twelve. The square leaves a margin of two pixels.
            const bool inside = diamond ? dx + dy <= centre + 1 : (c >= 2 && c < size - 2 && y >= 2 && y < size - 2);
            x += inside ? '#' : '.';
        }
        x += y + 1 < size ? "\",\n" : "\"\n";
    }
    x += "};\n";
    return x;
}

const std::array<std::string, JavaListImages::Count>& images()
{
    // The position here is the image number less one, so a new picture goes at the end and Count
    // grows with it.
    static const std::array<std::string, JavaListImages::Count> all = {
        makeImage(16, false, "#2050C0"), makeImage(12, true, "#C02020"), makeImage(12, true, "#C0A000"),
        makeImage(12, true, "#20A020"),  makeImage(12, false, "#C02020"), makeImage(12, false, "#C0A000"),
        makeImage(12, false, "#20A020"), makeImage(16, false, "#806030"),
    };
    return all;
}
} // namespace

const char* JavaListImages::xpm(int image)
{
    // Tested before the cast below, where 0 less one would become a huge index.
    if (image < 1 || image > Count)
        return "";
    return images()[size_t(image - 1)].c_str();
}
