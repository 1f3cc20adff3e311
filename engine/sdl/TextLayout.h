#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Breaks a label into lines: at newlines, then between words so that no line
// is wider than `width` pixels; a word wider than a line is cut between
// characters (chat names and messages need not have spaces). Width 0 breaks
// at newlines only.
class TextLayout {
  public:
    using Measure = std::function<int(const std::string&)>;
    static std::vector<std::string> wrap(const std::string& text, int width,
                                         const Measure& measure);
};

}  // namespace engine
