#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/rules/MapData.h"
#include "tools/levelgen/Evaluator.h"

namespace levelgen {

// The difficulty curve of the shipped levels: a table, a summary and a plot.
class Report {
  public:
    struct Row {
        int level = 0;
        bool hard = false;
        int cards = 0;
        int stock = 0;
        std::string specials;
        double target = 0;
        LevelStats stats;
    };
    struct Options {
        int deals = 400;
        // The search player on every k-th level (and the named ones); 0 = never.
        int searchEvery = 10;
        int searchDeals = 40;
        int searchBudget = 4000;
        int threads = 2;
    };

    // `maps[level]` for levels 1..N (entry 0 unused), `hard[level]` from the
    // level-map files.
    static std::vector<Row> evaluate(const std::vector<rules::MapData>& maps,
                                     const std::vector<bool>& hard, const Options& options);
    // What each column's player does.
    static void printLegend(const Options& options, std::ostream& out);
    static void printTable(const std::vector<Row>& rows, std::ostream& out);
    static void printSummary(const std::vector<Row>& rows, std::ostream& out);
    // False if the picture could not be written.
    static bool writePlot(const std::vector<Row>& rows, const std::string& path);
};

}  // namespace levelgen
