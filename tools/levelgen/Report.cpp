/*
 * Measures levels and presents the results as a text table, a summary and a plot. Evaluation fills
 * one row per level on several threads; the printing and plotting steps just read those finished
 * rows. The summary finds a level at index level - 1, so rows must stay complete and in level
 * order. Rates are kept as fractions and multiplied by 100 when printed.
 */
#include "tools/levelgen/Report.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "game/rules/CardKinds.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Difficulty.h"

namespace levelgen {

namespace {

// Counts special cards by kind and lists them in the order of their kind numbers, for example
// "coinx2 icex1". All plus kinds are counted together under key 401, and a kind without a name
// appears as its number. A board without specials gives "-".
std::string specialsOf(const rules::MapData& map) {
    std::map<int, int> count;
    for (const auto& c : map.gameCardList)
        if (c.specialType != rules::Normal)
            count[rules::isPlus(c.specialType) ? 401 : c.specialType]++;
    static const std::map<int, const char*> names = {
        {rules::Wild, "wild"},       {rules::Give, "+2"},
        {rules::Coin, "coin"},       {rules::Red, "red"},
        {rules::Black, "black"},     {rules::Cane, "chain"},
        {rules::Red_Wild, "rwild"},  {rules::Black_Wild, "bwild"},
        {rules::Ice, "ice"},         {rules::Hammer, "hammer"},
        {rules::Rank_Up, "up"},      {rules::Rank_Down, "down"},
        {rules::Ice_Double, "ice2"}, {401, "plus"}};
    std::string s;
    for (auto [k, n] : count) {
        auto it = names.find(k);
        if (!s.empty()) s += ' ';
        s += (it == names.end() ? std::to_string(k) : std::string(it->second)) + "x" +
             std::to_string(n);
    }
    return s.empty() ? "-" : s;
}

// The search runs on a sample: the named levels plus the multiples of the interval. With an
// interval of 25, level 75 is searched and level 76 is not. An interval of 0 or less turns it off
// for the named levels too, and also keeps the modulo from dividing by zero.
bool searched(int level, int every) {
    if (every <= 0) return false;
    static const int named[] = {1, 10, 50, 100, 500, 1000, 1300};
    for (int n : named)
        if (n == level) return true;
    return level % every == 0;
}

}  // namespace

std::vector<Report::Row> Report::evaluate(const std::vector<rules::MapData>& maps,
                                          const std::vector<bool>& hard, const Options& o) {
    // Entry 0 of the maps is a filler so that the index equals the level number; it must be
    // present even when there are no levels.
    const int count = static_cast<int>(maps.size()) - 1;
    // Sized before the threads start. No element moves while they run, and each thread writes to
    // different rows, so no lock is needed.
    std::vector<Row> rows(count);
    std::atomic<int> next{1};
    auto work = [&]() {
        // The atomic counter hands each level to exactly one thread. A thread that gets a slow
        // level simply takes fewer, and the row order does not depend on who finishes first.
        for (int level = next++; level <= count; level = next++) {
            const auto& map = maps[level];
            Row& r = rows[level - 1];
            r.level = level;
            // A flag list shorter than the maps counts the remaining levels as normal.
            r.hard = level < static_cast<int>(hard.size()) && hard[level];
            r.cards = static_cast<int>(map.gameCardList.size());
            r.stock = map.drawCardSize;
            r.specials = specialsOf(map);
            r.target = Difficulty::targetRate(level);
            const CompiledLevel compiled = CompiledLevel::compile(map, level);
            // Playing the deals sets the stats; the search then adds its own results to the same
            // object, so it has to come second.
            r.stats = Evaluator::playDeals(compiled, o.deals);
            if (searched(level, o.searchEvery))
                Evaluator::search(compiled, o.searchDeals, o.searchBudget, r.stats);
        }
    };
    // The calling thread works as well, so four threads means three started here, and a setting of
    // 1 or less runs everything on the caller.
    std::vector<std::thread> pool;
    for (int t = 1; t < o.threads; ++t) pool.emplace_back(work);
    work();
    // The workers use local variables by reference, so they must all finish before the function
    // returns.
    for (auto& th : pool) th.join();
    return rows;
}

// The wording describes the rules of the players and the meaning of the table's columns, so a
// change to either needs a change here. The numbers of deals and the search limits come from the
// options, which should be those the rows were evaluated with.
void Report::printLegend(const Options& o, std::ostream& out) {
    out << "Win rates of the shipped levels over " << o.deals
        << " seeded deals each, the game's own deals for those seeds:\n"
           "  target   the share of deals the generator tuned the greedy player to win\n"
           "  greedy   sees only the face-up cards; plays whenever a card fits, choosing the "
           "one that\n"
           "           starts the longest chain it can see (three cards ahead) and uncovers the "
           "most\n"
           "           cards, keeps wild cards and chain breaks for when nothing else fits, "
           "draws only\n"
           "           when no card fits; no boosters\n"
           "  plain    plays the legal card that uncovers the most cards, ties at random, "
           "else draws;\n"
           "           no boosters\n"
           "  +5cards  the greedy player, allowed the five-more-cards booster once when the "
           "stock runs out\n"
           "  search   knows every card of the deal and searches the lines of play depth "
           "first, best-\n"
           "           looking moves first, up to "
        << o.searchBudget << " positions a deal, on the first " << o.searchDeals
        << " deals of every\n"
           "           "
        << o.searchEvery
        << "th level; a deal the greedy player wins counts as won, one whose search runs out "
           "as\n"
           "           lost: a floor of what can be won, not a ceiling\n"
           "  stars    the greedy player's wins by stars earned\n"
           "  dead     the share of the plain player's helping draws (the first draw, and any "
           "after six\n"
           "           draws without a play) after which no board card fits\n\n";
}

void Report::printTable(const std::vector<Row>& rows, std::ostream& out) {
    out << "level hard cards stock  target  greedy   plain  +5cards  search   dead  "
           "stars0/1/2/3%   specials\n";
    char line[256];
    for (const auto& r : rows) {
        const auto& s = r.stats;
        // Star columns are shares of the wins, not of the deals: 50 three-star wins out of 200
        // print as 25. The floor of 1 avoids a division by zero and gives zeros for a level that
        // was not won.
        const double w = std::max(1, s.wins);
        // A dash sets a level that was not searched apart from one searched with a rate of 0%.
        std::string search =
            s.searchDeals
                ? std::to_string(static_cast<int>(std::lround(100 * s.searchRate()))) + "%"
                : "-";
        // The widths here match the heading above, and the arguments follow the order of its
        // columns; a new column has to be added in all three places.
        std::snprintf(line, sizeof line,
                      "%5d %4s %5d %5d  %5.0f%%  %5.1f%%  %5.1f%%  %6.1f%%  %6s  %4.0f%%  "
                      "%3.0f/%3.0f/%3.0f/%3.0f  %s\n",
                      r.level, r.hard ? "H" : "", r.cards, r.stock, 100 * r.target,
                      100 * s.winRate(), 100 * s.plainRate(), 100 * s.boosterRate(), search.c_str(),
                      100 * s.deadHelpShare(), 100 * s.stars[0] / w, 100 * s.stars[1] / w,
                      100 * s.stars[2] / w, 100 * s.stars[3] / w, r.specials.c_str());
        out << line;
    }
}

void Report::printSummary(const std::vector<Row>& rows, std::ostream& out) {
    char line[256];
    out << "\nWin rates (greedy / plain / greedy with five more cards / search):\n";
    for (int level : {1, 10, 50, 100, 500, 1000, 1300}) {
        // Lets the summary work on a shorter run: with 120 rows, the lines for 500, 1000 and 1300
        // are left out.
        if (level > static_cast<int>(rows.size())) continue;
        const auto& r = rows[level - 1];
        // The temporary string behind c_str() lives until the end of this whole statement, so the
        // pointer is valid during the call. Storing it in a variable first would leave it
        // dangling.
        std::snprintf(
            line, sizeof line, "  level %4d%s: %5.1f%% / %5.1f%% / %5.1f%% / %s\n", level,
            r.hard ? " (hard)" : "       ", 100 * r.stats.winRate(), 100 * r.stats.plainRate(),
            100 * r.stats.boosterRate(),
            r.stats.searchDeals
                ? (std::to_string(static_cast<int>(std::lround(100 * r.stats.searchRate()))) + "%")
                      .c_str()
                : "-");
        out << line;
    }
    int hard = 0, from20 = 0;
    double hardSum = 0, normalSum = 0;
    for (const auto& r : rows) {
        // Levels before the first hard one would raise the mean of the normal levels, so both
        // groups start from the same point.
        if (r.level < Difficulty::kFirstHardLevel) continue;
        ++from20;
        if (r.hard) {
            ++hard;
            hardSum += r.stats.winRate();
        } else {
            normalSum += r.stats.winRate();
        }
    }
    // Each division is guarded for an empty group. With 100 counted levels of which 20 are hard,
    // this prints 20.0%, and the normal mean is taken over the other 80. The "20" in the text is a
    // literal and does not follow kFirstHardLevel.
    std::snprintf(line, sizeof line,
                  "Hard levels: %d of %d from level 20 on (%.1f%%); mean win rate %.1f%% hard, "
                  "%.1f%% normal\n",
                  hard, from20, from20 ? 100.0 * hard / from20 : 0.0,
                  hard ? 100 * hardSum / hard : 0.0,
                  from20 - hard ? 100 * normalSum / (from20 - hard) : 0.0);
    out << line;
    // The five lowest levels of each column.
    struct Column {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        double (*rate)(const LevelStats&);
        bool searchedOnly;
    };
    const Column columns[] = {
        {"greedy", [](const LevelStats& s) { return s.winRate(); }, false},
        {"plain", [](const LevelStats& s) { return s.plainRate(); }, false},
        {"+5cards", [](const LevelStats& s) { return s.boosterRate(); }, false},
        {"search", [](const LevelStats& s) { return s.searchRate(); }, true},
    };
    out << "Lowest win rates:\n";
    for (const auto& c : columns) {
        // Holds pointers into the rows, so sorting for one column leaves the rows themselves in
        // level order for the next.
        std::vector<const Row*> order;
        // Levels that were not searched stay out of the search ranking, where they have no
        // measured rate.
        for (const auto& r : rows)
            if (!c.searchedOnly || r.stats.searchDeals) order.push_back(&r);
        // A stable sort keeps levels with equal rates in ascending level order, so the five shown
        // do not vary between runs on the same rows.
        std::stable_sort(order.begin(), order.end(), [&c](const Row* a, const Row* b) {
            return c.rate(a->stats) < c.rate(b->stats);
        });
        std::string text;
        for (size_t k = 0; k < order.size() && k < 5; ++k) {
            std::snprintf(line, sizeof line, "%s%d (%.1f%%)", k ? ", " : "", order[k]->level,
                          100 * c.rate(order[k]->stats));
            // Collected in a separate string because the buffer is reused for the next entry and
            // then for the finished line.
            text += line;
        }
        std::snprintf(line, sizeof line, "  %-8s %s\n", c.name, text.c_str());
        out << line;
    }
    int dead = 0;
    // The comparison adds 1 for a level at or above 20% and 0 otherwise.
    for (const auto& r : rows) dead += r.stats.deadHelpShare() >= 0.2;
    std::snprintf(line, sizeof line,
                  "Levels where at least 20%% of the helping draws leave no play: %d\n", dead);
    out << line;
}

bool Report::writePlot(const std::vector<Row>& rows, const std::string& path) {
    const int width = 1600, height = 700;
    const double left = 70, right = 20, top = 50, bottom = 60;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The margins leave a plot area of 1510 by 590 pixels.
    const double pw = width - left - right, ph = height - top - bottom;
    const double n = std::max<size_t>(1, rows.size());
    // Level 1 falls on the left edge and the last level on the right one. The lower limit of 1.0
    // keeps a single row from dividing by zero.
    auto X = [&](double level) { return left + (level - 1) / std::max(1.0, n - 1) * pw; };
    // Turned over because cairo's y grows downwards: a rate of 1 lies at 50, 0.5 at 345 and 0 at
    // 640.
    auto Y = [&](double rate) { return top + (1 - rate) * ph; };
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    // Grid and axes.
    cairo_set_line_width(cr, 1);
    for (int p = 0; p <= 100; p += 10) {
        // The 20% line is tinted red to stand out from the grey grid.
        cairo_set_source_rgb(cr, p == 20 ? 0.85 : 0.9, p == 20 ? 0.6 : 0.9, p == 20 ? 0.6 : 0.9);
        cairo_move_to(cr, left, Y(p / 100.0));
        cairo_line_to(cr, left + pw, Y(p / 100.0));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, 20, Y(p / 100.0) + 4);
        cairo_show_text(cr, (std::to_string(p) + "%").c_str());
    }
    for (int l = 100; l <= static_cast<int>(n); l += 100) {
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_move_to(cr, X(l), top);
        cairo_line_to(cr, X(l), top + ph);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, X(l) - 14, top + ph + 20);
        cairo_show_text(cr, std::to_string(l).c_str());
    }
    // Draws one rate as a line through the normal levels. Hard levels are skipped, so the line
    // runs straight from the normal level before one to the next after it. The value argument is a
    // callable that picks the rate from a row.
    auto series = [&](auto value, double r, double g, double b, double w, bool dashed) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_set_line_width(cr, w);
        const double dash[] = {6, 4};
        // A dash count of 0 means a solid line. The pattern is part of the context's state, so it
        // is reset after the stroke to keep it from later lines.
        cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
        bool first = true;
        for (const auto& row : rows) {
            if (row.hard) continue;
            const double y = Y(value(row));
            if (first)
                cairo_move_to(cr, X(row.level), y);
            else
                cairo_line_to(cr, X(row.level), y);
            first = false;
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, dash, 0, 0);
    };
    // Later series cover earlier ones, so the dashed target goes last and stays visible. The dots
    // and squares below are painted over all four lines.
    series([](const Row& r) { return r.stats.boosterRate(); }, 0.55, 0.8, 0.55, 1.2, false);
    series([](const Row& r) { return r.stats.plainRate(); }, 0.95, 0.6, 0.2, 1.0, false);
    series([](const Row& r) { return r.stats.winRate(); }, 0.15, 0.35, 0.75, 1.2, false);
    series([](const Row& r) { return r.target; }, 0.1, 0.1, 0.1, 1.5, true);
    // Hard levels appear as dots at the greedy player's rate. Filling empties the path, so the
    // next arc starts afresh and is not joined to the last one.
    for (const auto& row : rows) {
        if (!row.hard) continue;
        cairo_set_source_rgb(cr, 0.85, 0.15, 0.15);
        cairo_arc(cr, X(row.level), Y(row.stats.winRate()), 2.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (const auto& row : rows) {
        if (!row.stats.searchDeals) continue;
        cairo_set_source_rgb(cr, 0.6, 0.3, 0.7);
        // A square of 4 pixels, moved back by 2 so that its centre is on the data point.
        cairo_rectangle(cr, X(row.level) - 2, Y(row.stats.searchRate()) - 2, 4, 4);
        cairo_fill(cr);
    }
    // Title and legend.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 17);
    cairo_move_to(cr, left, 30);
    cairo_show_text(cr, "Win rate by level (no boosters unless marked)");
    cairo_set_font_size(cr, 13);
    struct Key {
        const char* text;
        double r, g, b;
    };
    // The colours are repeated by hand from the drawing calls above and must be changed together
    // with them.
    const Key keys[] = {
        {"greedy player", 0.15, 0.35, 0.75},       {"plain player", 0.95, 0.6, 0.2},
        {"with five more cards", 0.55, 0.8, 0.55}, {"target", 0.1, 0.1, 0.1},
        {"hard levels", 0.85, 0.15, 0.15},         {"deal-knowing search", 0.6, 0.3, 0.7}};
    double kx = left + 430;
    for (const auto& k : keys) {
        cairo_set_source_rgb(cr, k.r, k.g, k.b);
        cairo_rectangle(cr, kx, 20, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, kx + 18, 30);
        cairo_show_text(cr, k.text);
        // Advances by an estimated 8 pixels a character plus 30 for the swatch and the gap:
        // "target" takes 78 pixels.
        kx += 30 + 8 * std::char_traits<char>::length(k.text);
    }
    cairo_move_to(cr, left + pw / 2 - 20, height - 15);
    cairo_show_text(cr, "level");
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace levelgen
