#pragma once

namespace levelgen {

// levelgen [--generate] [--check] [--report] [--preview LEVELS] with
// [--dir ASSETS] [--threads N] [--png FILE] [--deals N] [--no-solver].
class Cli {
  public:
    static int run(int argc, char** argv);
};

}  // namespace levelgen
