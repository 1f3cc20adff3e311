/*
 * Plays a level as a loop that reads the state, picks at most one move, sends it and lets game
 * time pass. A tip to close comes before a free booster, a booster before a playable card, and a
 * card before a draw from the stock. What happened is gathered in the returned Run, and the guide
 * events are fetched once after the loop, whichever way it ended.
 */
#include "TutorialPlayer.h"

#include <gtest/gtest.h>

using nlohmann::json;

bool TutorialPlayer::Run::won() const {
    // lastState stays null if no state with a level was ever read, and then the level counts as
    // not won.
    return lastState.contains("level") && lastState["level"]["complete"].get<bool>();
}

namespace {

// What tells one overlay from the next.
json overlayKey(const json& tut) {
    const json& tip = tut["overlay"];
    if (!tip.is_object() || !tip.value("shown", false)) return nullptr;
    // Three values make a json array that compares as a whole, so the same text with a moved
    // window is a new overlay.
    return {tip.value("text", ""), tip.value("canClick", false), tip.value("window", json())};
}

}  // namespace

TutorialPlayer::Run TutorialPlayer::playLevel() {
    Run run;
    game_.send({{"cmd", "advance"}, {"seconds", 4}});
    json lastOverlay;
    int idle = 0;
    // Waiting turns count too, so 400 bounds the loop even when the level never ends; running out
    // does not set stuck.
    for (int step = 0; step < 400; ++step) {
        json st = game_.send({{"cmd", "state"}});
        if (!st.is_object() || !st.contains("level")) break;
        run.lastState = st;
        const json& level = st["level"];
        const json& tut = st["tutorial"];
        // Both flags stay set once seen, and they are updated before the exit check so that the
        // final state counts as well.
        run.undoEverShown = run.undoEverShown || level["buttons"]["undoBtn"].get<bool>();
        run.undoHistory = run.undoHistory || !level["undo"].empty();
        if (level["complete"].get<bool>() || (stopWhen && stopWhen(st))) break;
        // Waiting here does not add to idle, and an overlay that appears meanwhile is reported
        // once input opens again.
        if (level["inputBlocked"].get<bool>()) {
            game_.send({{"cmd", "advance"}, {"seconds", 0.3}});
            continue;
        }
        // lastOverlay is kept while no overlay shows, so the same one returning unchanged is not
        // reported twice.
        if (json key = overlayKey(tut); !key.is_null() && key != lastOverlay) {
            lastOverlay = key;
            if (onNewOverlay) onNewOverlay(st);
        }
        const json& tip = tut["overlay"];
        const json& free = tut["free"];
        json answer;
        if (tip.is_object() && tip["shown"].get<bool>() && tip["canClick"].get<bool>()) {
            run.tipsClosed.push_back(tip["text"].get<std::string>());
            answer =
                game_.send({{"cmd", "tap"}, {"path", tip["path"].get<std::string>() + "/panel"}});
        } else if (free["add5"].get<bool>() || free["undo"].get<bool>() ||
                   free["wild"].get<bool>()) {
            const std::string button = free["add5"].get<bool>()   ? "add5Btn"
                                       : free["undo"].get<bool>() ? "undoBtn"
                                                                  : "wildBtn";
            run.lessonsTaken.push_back(button);
            answer = game_.send({{"cmd", "tap"}, {"path", "game/" + button}});
        } else {
            int key = -1;
            // The first playable card in board order is taken; -1 remains when there is none.
            for (auto& c : level["board"])
                if (c.value("playable", false)) {
                    key = c["key"].get<int>();
                    break;
                }
            // Only the last stock entry is looked at, and the empty check must come first because
            // back() needs an element.
            const bool stockTappable =
                !level["stock"].empty() && level["stock"].back()["tappable"].get<bool>();
            if (key >= 0) {
                answer = game_.send({{"cmd", "tapCard"}, {"key", key}});
                // A refused card is counted rather than failed here; the test fails below only if
                // the command itself was not ok.
                if (!answer.value("played", false)) ++run.refusedTaps;
            } else if (stockTappable) {
                answer = game_.send({{"cmd", "tapStock"}});
                ++run.draws;
            } else {
                // Cards may still be landing; a player with nothing to tap
                // for a while is stuck.
                if (++idle > 20) {
                    run.stuck = true;
                    break;
                }
                game_.send({{"cmd", "advance"}, {"seconds", 0.3}});
                continue;
            }
        }
        // Any move starts the idle count afresh.
        idle = 0;
        EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
        game_.send({{"cmd", "advance"}, {"seconds", 0.7}});
    }
    const json events = game_.send({{"cmd", "events"}});
    for (auto& e : events["events"]) {
        const std::string name = e["name"].get<std::string>();
        // rfind() from position 0 is a prefix test, so "guide_" further inside a name does not
        // match.
        if (name.rfind("guide_", 0) == 0) run.guideEvents.push_back(name);
    }
    return run;
}
