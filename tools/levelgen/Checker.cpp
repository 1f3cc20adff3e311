/*
 * Checks the level layouts and level map files under an assets directory and returns each finding
 * as text with the file concerned. run() reads and parses the layouts, shares them out to worker
 * threads, compares the shapes of neighbouring levels and then passes the section files to
 * checkLevelMaps(). For one level the order matters: checkStructure() must come back empty before
 * the schedule, ice, placement and tutorial rules are applied or any deal is played. An empty
 * string or list means no fault throughout.
 */
#include "tools/levelgen/Checker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "game/rules/CardKinds.h"
#include "game/rules/MapSections.h"
#include "game/rules/StockCode.h"
#include "tools/levelgen/BoardPlacement.h"
#include "tools/levelgen/CardGeometry.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/Difficulty.h"
#include "tools/levelgen/Evaluator.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LevelMapGen.h"
#include "tools/levelgen/Limits.h"
#include "tools/levelgen/LockSearch.h"
#include "tools/levelgen/Sim.h"
#include "tools/levelgen/SpecialSchedule.h"
#include "tools/levelgen/TutorialLevels.h"

namespace levelgen {

namespace {

// The most any map reward pays (coins); the others give one of their kind.
constexpr int kMaxRewardAmount = 10000;

// Returns no value only when the file cannot be opened; an empty file gives an empty string and is
// left for the parser to judge. Binary mode keeps the bytes unchanged.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string str(int v) {
    return std::to_string(v);
}

// Play orders searched for a locked position, at most, per level.
constexpr int kLockBudget = 100000;

// Ice and hammers: as many hammers as layers, and no order of play reaches a
// position the board can never be cleared from.
std::string iceFault(const rules::MapData& map, int level) {
    int layers = 0, hammers = 0;
    for (const auto& c : map.gameCardList) {
        if (c.specialType == rules::Ice) layers += 1;
        if (c.specialType == rules::Ice_Double) layers += 2;
        if (c.specialType == rules::Hammer) ++hammers;
    }
    // Without ice or hammers there is nothing to balance, so the costly search is skipped.
    if (layers == 0 && hammers == 0) return "";
    // One Ice and one Ice_Double make three layers and need exactly three hammers; a surplus is a
    // fault too.
    if (hammers != layers) return str(hammers) + " hammers for " + str(layers) + " layers of ice";
    const auto r = LockSearch::run(map, level, kLockBudget);
    // A search that used up its budget is a fault of its own, reported before r.locked is
    // consulted, so that an undecided level does not pass.
    if (r.exhausted)
        return "the search of play orders for a lock-up ran out after " + str(r.positions) +
               " positions";
    if (!r.locked) return "";
    std::string line;
    // The line stays empty when the board is locked before any card is played, which the message
    // shows as "(none)".
    for (int i : r.line) line += (line.empty() ? "" : ", ") + str(i);
    return "playing cards " + (line.empty() ? std::string("(none)") : line) +
           " in this order locks the board: " + r.stuck;
}

// How a board sits on the screen (the settings button is checked with the
// board's edges): centred unless a tutorial needs a card at a fixed place,
// using the free height, and no card turned so far that its rank reads upside
// down.
std::vector<std::string> placementFaults(int level, const rules::MapData& map) {
    std::vector<std::string> out;
    const auto& cards = map.gameCardList;
    for (size_t i = 0; i < cards.size(); ++i) {
        const auto& c = cards[i];
        // Normalised first, so that 350 counts as a turn of -10 and passes, while 270 becomes -90
        // and reaches the limit.
        const double turn = BoardPlacement::turn(c.rotate);
        if (std::fabs(turn) >= BoardPlacement::kMaxTurn)
            out.push_back("card " + str(static_cast<int>(i)) + " is turned " +
                          str(static_cast<int>(std::lround(turn))) +
                          " degrees: its rank reads upside down");
    }
    // Levels whose board place is set by the tutorial skip the centring and height rules, but the
    // turn rule above still holds for them.
    if (TutorialLevels::placesBoard(level)) return out;
    const BoardPlacement p = BoardPlacement::of(cards);
    // Edges at -300 and 400 give a centre of 50, past the tolerance of 40.
    if (std::fabs(p.offCentre()) > BoardPlacement::kCentreTolerance)
        out.push_back("the board sits " + str(static_cast<int>(std::lround(p.offCentre()))) +
                      " units off the screen's centre line");
    const double spread = BoardPlacement::rowSpread(cards);
    // The free height is 927, so 60% is about 556 units. A lower board still passes when its
    // median covering step is 90 or more. A low board where no card covers another has a spread of
    // 0 and fails.
    if (p.heightFill() < BoardPlacement::kMinFill && spread < BoardPlacement::kSpreadRows)
        out.push_back("the board uses " + str(static_cast<int>(std::lround(100 * p.heightFill()))) +
                      "% of the free height with its rows " +
                      str(static_cast<int>(std::lround(spread))) + " apart: spread them");
    return out;
}

// What playing the level's deals shows: both players win at least the floor,
// and the helping draws mostly give a card to play.
std::vector<std::string> playFaults(const LevelStats& s) {
    std::vector<std::string> out;
    auto pct = [](double v) { return str(static_cast<int>(std::lround(100 * v))); };
    // The limits differ at equality: a win rate exactly on the floor passes, while a dead help
    // share exactly on its maximum is a fault.
    if (s.winRate() < Difficulty::kFloor)
        out.push_back("the greedy player wins " + pct(s.winRate()) +
                      "% of deals without boosters, below the 20% floor");
    if (s.plainRate() < Difficulty::kFloor)
        out.push_back("the plain player wins " + pct(s.plainRate()) +
                      "% of deals, below the 20% floor");
    if (s.deadHelpShare() >= Difficulty::kMaxDeadHelp)
        out.push_back(pct(s.deadHelpShare()) + "% of the helping draws leave no card to play");
    return out;
}

// Returns the first fault found, or an empty string. Hammers are kept out of the groups, so they
// never count as mixing with a lesson; they are tied to ice by a test of their own.
std::string scheduleFault(const rules::MapData& map, int level) {
    std::set<SpecialGroup> groups;
    bool hammer = false, ice = false;
    for (const auto& c : map.gameCardList) {
        if (c.specialType == rules::Normal) continue;
        if (c.specialType == rules::Hammer) {
            hammer = true;
            continue;
        }
        SpecialGroup g;
        // Kinds that belong to no group have no lesson and put no limit on the level.
        if (!SpecialSchedule::groupOf(c.specialType, g)) continue;
        if (!SpecialSchedule::unlocked(g, level))
            return std::string("kind ") + str(c.specialType) + " before its lesson on level " +
                   str(SpecialSchedule::info(g).firstLevel);
        groups.insert(g);
        ice |= c.specialType == rules::Ice || c.specialType == rules::Ice_Double;
    }
    if (hammer && !ice) return "hammers without ice";
    SpecialGroup solo;
    if (SpecialSchedule::soloGroup(level, solo)) {
        // Only the lesson's first level must contain the group. Later levels reserved for it may
        // leave it out, but may not bring in another group.
        if (level == SpecialSchedule::info(solo).firstLevel && !groups.count(solo))
            return std::string("the lesson level lacks its ") + SpecialSchedule::info(solo).name +
                   " cards";
        for (SpecialGroup g : groups)
            if (g != solo)
                return std::string(SpecialSchedule::info(g).name) + " cards mixed into the " +
                       SpecialSchedule::info(solo).name + " lesson levels";
    }
    return "";
}

}  // namespace

std::string Checker::layoutPath(const std::string& dir, int level) {
    return dir + "/Maps/map" + std::to_string(level) + ".json";
}

std::string Checker::levelMapPath(const std::string& dir, const std::string& name) {
    return dir + "/data/" + name + ".json";
}

// Builds a key that ignores where the board lies, the order of its cards and left-right mirroring.
// Centres are taken relative to their mean, rounded, sorted and joined into text. Turns, kinds and
// covering lists do not enter, so boards differing only in those count as the same shape.
std::string Checker::shapeKey(const rules::MapData& map) {
    std::vector<std::pair<long, long>> pts;
    double mx = 0, my = 0;
    for (const auto& c : map.gameCardList) {
        mx += c.position.x;
        my += c.position.y;
    }
    const double n = std::max<size_t>(1, map.gameCardList.size());
    for (const auto& c : map.gameCardList)
        pts.push_back({std::lround(c.position.x - mx / n), std::lround(c.position.y - my / n)});
    auto key = [](std::vector<std::pair<long, long>> v) {
        std::sort(v.begin(), v.end());
        std::string s;
        for (auto [x, y] : v) s += std::to_string(x) + "," + std::to_string(y) + ";";
        return s;
    };
    std::string a = key(pts);
    // lround rounds halves away from zero, so negating the rounded values gives the same result as
    // rounding the mirrored board.
    for (auto& p : pts) p.first = -p.first;
    // For centres at x 0, 10 and 50 in one row the offsets are -20, -10, 30, and mirrored -30, 10,
    // 20. A board and its mirror image yield the same two texts, so taking the lesser gives both
    // one key.
    return std::min(a, key(pts));
}

std::vector<std::string> Checker::checkStructure(int level, const rules::MapData& map) {
    std::vector<std::string> out;
    // What the game itself refuses to load comes first.
    if (auto f = map.unplayable(); !f.empty()) return {f};
    const auto& cards = map.gameCardList;
    const int n = static_cast<int>(cards.size());
    if (map.level != level) out.push_back("level is " + str(map.level) + ", not " + str(level));
    if (n < 8 || n > kMaxBoardCards) out.push_back("board of " + str(n) + " cards");
    if (map.drawCardSize < 1 || map.drawCardSize > kMaxStockCards)
        out.push_back("drawCardSize " + str(map.drawCardSize) + " out of range");
    for (const auto& entry : map.drawCardList) {
        const auto p = rules::StockCode::parse(entry);
        if (!p)
            out.push_back("drawCardList entry \"" + entry + "\" is malformed");
        else if (p->index >= map.drawCardSize)
            out.push_back("drawCardList entry \"" + entry + "\" lies past the stock");
        else if (!rules::StockCode::presetFace(p->code))
            out.push_back("drawCardList entry \"" + entry + "\" has no card");
    }
    // Suit and rank codes of the preset Normal cards seen so far; a failed insert means two cards
    // claim the same face.
    std::set<int> fixedCodes;
    for (int i = 0; i < n; ++i) {
        const auto& c = cards[i];
        const std::string at = "card " + str(i) + ": ";
        if (c.key != i) out.push_back(at + "key " + str(c.key) + " differs from its index");
        if (!rules::isKnownKind(c.specialType))
            out.push_back(at + "unknown specialType " + str(c.specialType));
        if (c.point < 0 || c.point > 13) out.push_back(at + "point " + str(c.point));
        if (c.specialType == rules::Normal && c.point != 0) {
            if (c.color < 1 || c.color > 4)
                out.push_back(at + "a preset rank needs a suit 1 to 4");
            else if (!fixedCodes.insert(rules::StockCode::deckCode(c.color, c.point)).second)
                out.push_back(at + "repeats the suit and rank of an earlier card");
        }
        const CardGeometry::Pose pose{c.position.x, c.position.y, c.rotate};
        // Tested before onBoard(), which also fails for a card over the button and would give the
        // less exact message.
        if (CardGeometry::coversGear(pose))
            out.push_back(at + "covers the settings button");
        else if (!CardGeometry::onBoard(pose))
            out.push_back(at + "lies off the board at (" + str(static_cast<int>(c.position.x)) +
                          ", " + str(static_cast<int>(c.position.y)) + ")");
        std::set<int> seen;
        for (int j : c.preCardList) {
            // Covering cards must have higher indices, which rules out cycles and lets BoardGraph
            // finish in one pass from the top down. BoardGraph drops entries that break this
            // without a word, so they have to be reported here.
            if (j <= i || j >= n)
                out.push_back(at + "preCardList entry " + str(j) +
                              " must be a later card index below " + str(n));
            else if (!seen.insert(j).second)
                out.push_back(at + "preCardList repeats " + str(j));
        }
    }
    // Comparing with the geometry makes sense only once indices and poses have passed, so earlier
    // faults suppress it.
    if (out.empty()) {
        const auto expected = LayoutBuilder::coverLists(cards);
        // The limit of five is tested between cards, so one card with many differences can still
        // push the list past it.
        for (int i = 0; i < n && out.size() < 5; ++i) {
            std::set<int> have(cards[i].preCardList.begin(), cards[i].preCardList.end());
            std::set<int> want(expected[i].begin(), expected[i].end());
            for (int j : want)
                if (!have.count(j))
                    out.push_back("card " + str(j) + " lies on card " + str(i) +
                                  " but is missing from its preCardList");
            for (int j : have)
                if (!want.count(j))
                    out.push_back("card " + str(i) + " lists card " + str(j) +
                                  " in its preCardList but they do not overlap");
        }
    }
    return out;
}

std::vector<std::string> Checker::checkLayout(int level, const rules::MapData& map) {
    std::vector<std::string> out = checkStructure(level, map);
    if (!out.empty()) return out;
    if (auto f = scheduleFault(map, level); !f.empty()) out.push_back(f);
    if (auto f = iceFault(map, level); !f.empty()) out.push_back(f);
    for (auto& f : placementFaults(level, map)) out.push_back(std::move(f));
    if (auto f = TutorialLevels::check(level, map); !f.empty()) out.push_back("tutorial: " + f);
    return out;
}

// Works on files already read and parsed, given as pairs of section file name and data. Each
// section is checked entry by entry, while the hard flags are gathered by level across all
// sections for the share test at the end.
std::vector<Checker::Fault> Checker::checkLevelMaps(
    const std::vector<std::pair<std::string, std::optional<rules::LvDataList>>>& files) {
    std::vector<Fault> out;
    // Gives null both for a name not in the list and for a file without data; the pointer refers
    // into files.
    auto find = [&](const std::string& name) -> const rules::LvDataList* {
        for (const auto& [n, d] : files)
            if (n == name && d) return &*d;
        return nullptr;
    };
    const auto& sections = rules::MapSections::all();
    // -1 marks a level no section has described yet, 0 a normal level and 1 a hard one. Section
    // levels must stay within kLevelCount, as the index is not checked.
    std::vector<int> hardByLevel(kLevelCount + 1, -1);
    std::set<std::string> owned;
    for (int s = 0; s < rules::MapSections::kCount; ++s) {
        const auto& sec = sections[s];
        const std::string file = std::string("data/") + sec.file + ".json";
        const auto* data = find(sec.file);
        if (!data) continue;  // reported as unreadable by the caller
        const int count = sec.levelCount();
        // Entries are matched to levels by position, so with a wrong count the checks below would
        // judge them against the wrong levels.
        if (static_cast<int>(data->list.size()) != count) {
            out.push_back({file, "holds " + str(static_cast<int>(data->list.size())) +
                                     " entries; section " + str(s) + " has " + str(count) +
                                     " levels"});
            continue;
        }
        // A file shared by later sections carries the levels of its first one.
        const bool owner = owned.insert(sec.file).second;
        int lastReward = 0;
        for (int i = 0; i < count; ++i) {
            const auto& d = data->list[i];
            const int level = sec.first + i;
            const std::string at = "entry " + str(i) + " (level " + str(level) + "): ";
            if (d.lv < 1 || d.lv > kLevelCount)
                out.push_back({file, at + "lv " + str(d.lv) + " is no level"});
            else if (owner && d.lv != level)
                out.push_back({file, at + "lv " + str(d.lv) + " is another level"});
            if (d.num < 0 || d.num > kMaxRewardAmount)
                out.push_back({file, at + "num " + str(d.num) + " out of range 0 to " +
                                         str(kMaxRewardAmount)});
            else if (d.rewardType == 0 && d.num != 0)
                out.push_back({file, at + "num " + str(d.num) + " without a reward"});
            const int kind = d.rewardType;
            // The branches go from the most specific case down, so each entry gets at most one
            // fault about its reward kind. The chest belongs on the last entry and nowhere else.
            if (i == count - 1) {
                if (kind != LevelMapGen::kChest)
                    out.push_back({file, at + "the section's last level must hold the chest (10)"});
            } else if (kind == LevelMapGen::kChest) {
                out.push_back({file, at + "a chest before the section's last level"});
            } else if (kind < 0 || kind > 5) {
                out.push_back({file, at + "unknown reward kind " + str(kind)});
            } else if (i == 0 && kind != 0) {
                out.push_back({file, at + "the first level's reward is never collected"});
            }
            if (kind > 0 && i > 0) {
                // The gap is counted from the previous reward, or from entry 0 at the start: a
                // reward on entry 3 allows the next on entry 9 at the latest.
                if (i - lastReward > 6)
                    out.push_back({file, at + "no reward for " + str(i - lastReward) + " levels"});
                lastReward = i;
            }
            if (d.difficulty != 0 && d.difficulty != 1)
                out.push_back({file, at + "difficulty " + str(d.difficulty)});
            const int hard = d.difficulty == 1;
            if (hard && level < Difficulty::kFirstHardLevel)
                out.push_back({file, at + "a hard level before level 20"});
            // A level can appear in two sections, and both must then give it the same difficulty.
            if (hardByLevel[level] >= 0 && hardByLevel[level] != hard)
                out.push_back({file, at + "disagrees with the neighbouring section on this level"});
            // Stored under the section's own level number and not d.lv, so entries of a shared
            // file count for the levels of every section that uses them.
            hardByLevel[level] = hard;
        }
    }
    int hard = 0, counted = 0;
    for (int level = Difficulty::kFirstHardLevel; level <= kLevelCount; ++level)
        if (hardByLevel[level] >= 0) {
            // Levels whose section file was unreadable or had the wrong length are still at -1 and
            // stay out of the share.
            ++counted;
            hard += hardByLevel[level];
        }
    if (counted > 0) {
        const double share = static_cast<double>(hard) / counted;
        // Of 100 counted levels, 8 to 18 may be hard.
        if (share < 0.08 || share > 0.18)
            out.push_back({"data/", "hard levels are " + str(static_cast<int>(share * 100)) +
                                        "% of levels from 20 on, not about one in eight"});
    }
    return out;
}

std::vector<Checker::Fault> Checker::run(const Options& options) {
    std::vector<Fault> faults;
    // Slot 0 stays unused so that levels index directly. A level that failed to load keeps an
    // empty slot, which every later step skips.
    std::vector<std::optional<rules::MapData>> maps(kLevelCount + 1);
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string rel = "Maps/map" + str(level) + ".json";
        const auto text = readFile(layoutPath(options.assetsDir, level));
        if (!text) {
            faults.push_back({rel, "missing or unreadable"});
            continue;
        }
        std::string err;
        maps[level] = rules::MapData::fromJsonText(*text, &err);
        if (!maps[level]) faults.push_back({rel, "does not parse: " + err});
    }
    // Layout checks and win rates, spread over threads; faults kept in level order.
    std::vector<std::vector<std::string>> perLevel(kLevelCount + 1);
    // Each worker claims the next level number atomically and writes only to that level's slot in
    // perLevel. The maps are just read from here on, so no lock is needed.
    std::atomic<int> next{1};
    auto work = [&]() {
        for (int level = next++; level <= kLevelCount; level = next++) {
            if (!maps[level]) continue;
            perLevel[level] = checkLayout(level, *maps[level]);
            // Structure is tested again because perLevel may already hold schedule or placement
            // faults, which do not prevent dealing, while structural ones do.
            if (options.solver && checkStructure(level, *maps[level]).empty()) {
                const auto stats = Evaluator::playDeals(CompiledLevel::compile(*maps[level], level),
                                                        Generator::kTuneDeals);
                for (auto& f : playFaults(stats)) perLevel[level].push_back(std::move(f));
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with threads at 1 or less it does
    // everything itself.
    for (int t = 1; t < options.threads; ++t) pool.emplace_back(work);
    work();
    // All workers must have finished before perLevel is read.
    for (auto& th : pool) th.join();
    for (int level = 1; level <= kLevelCount; ++level)
        for (const auto& m : perLevel[level])
            faults.push_back({"Maps/map" + str(level) + ".json", m});
    // Only direct neighbours are compared, so a shape may return after at least one different
    // board.
    for (int level = 2; level <= kLevelCount; ++level)
        if (maps[level] && maps[level - 1] && shapeKey(*maps[level]) == shapeKey(*maps[level - 1]))
            faults.push_back(
                {"Maps/map" + str(level) + ".json", "same board shape as level " + str(level - 1)});

    std::vector<std::pair<std::string, std::optional<rules::LvDataList>>> files;
    std::set<std::string> names;
    for (const auto& sec : rules::MapSections::all()) {
        // Sections can share a file; it is read, and its read faults reported, only once.
        if (!names.insert(sec.file).second) continue;
        const std::string rel = std::string("data/") + sec.file + ".json";
        const auto text = readFile(levelMapPath(options.assetsDir, sec.file));
        std::optional<rules::LvDataList> data;
        if (!text) {
            faults.push_back({rel, "missing or unreadable"});
        } else {
            std::string err;
            data = rules::LvDataList::fromJsonText(*text, &err);
            if (!data) faults.push_back({rel, "does not parse: " + err});
        }
        // Added even without data: the failure is already reported above, and checkLevelMaps()
        // passes over such a file silently.
        files.push_back({sec.file, std::move(data)});
    }
    for (auto& f : checkLevelMaps(files)) faults.push_back(std::move(f));
    return faults;
}

}  // namespace levelgen
