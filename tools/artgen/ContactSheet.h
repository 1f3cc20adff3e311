#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// A review aid: lays generated pictures out in a grid on a card-table green,
// so a person can judge them side by side.
class ContactSheet {
  public:
    // Pictures under `assetDir` whose paths start with one of `prefixes` (all when empty),
    // in catalogue order, `columns` to a row, magnified by `scale`. Returns false if the sheet
    // cannot be written.
    static bool write(const std::filesystem::path& assetDir, const std::filesystem::path& out,
                      const std::vector<std::string>& prefixes, int columns, double scale = 1.0);
};

}  // namespace artgen
