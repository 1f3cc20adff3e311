/*
 * Breaks text into lines no wider than a limit, using the caller's measure for widths; words are
 * packed greedily, and one too wide for a line is split between UTF-8 characters.
 */
#include "engine/sdl/TextLayout.h"

#include <sstream>

namespace engine {
namespace {

// Tells a character's bytes from its first: 0xC3 gives 2. A stray continuation byte gives 1, so
// the caller still moves on.
size_t charLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::vector<std::string> TextLayout::wrap(const std::string& text, int width,
                                          const Measure& measure) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para)) {
        if (width <= 0) {
            lines.push_back(para);
            continue;
        }
        std::istringstream words(para);
        std::string word, line;
        while (words >> word) {
            // With one unit a character and width 5, "ab cdefghi jk" gives "ab", "cdefg" and "hi
            // jk": the tail of a split word stays open for the next.
            std::string joined = line.empty() ? word : line + " " + word;
            if (measure(joined) <= width) {
                line = std::move(joined);
                continue;
            }
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            if (measure(word) <= width) {
                line = word;
                continue;
            }
            for (size_t i = 0; i < word.size();) {
                size_t n = charLength(static_cast<unsigned char>(word[i]));
                std::string ch = word.substr(i, n);
                // A character wider than the limit still gets a line of its own.
                if (!line.empty() && measure(line + ch) > width) {
                    lines.push_back(std::move(line));
                    line.clear();
                }
                line += ch;
                i += n;
            }
        }
        // Also keeps an empty paragraph as an empty line.
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace engine
