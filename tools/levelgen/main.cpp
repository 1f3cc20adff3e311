/*
 * Hands the command line to Cli::run and exits with its result.
 */
#include "tools/levelgen/Cli.h"

int main(int argc, char** argv) {
    return levelgen::Cli::run(argc, argv);
}
