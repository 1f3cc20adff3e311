#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DriverProcess.h"

// A new player who does what the tutorial shows: taps the lit card, taps a
// tip away, takes the free booster a lesson lights, and otherwise plays the
// first card that fits or draws. Plays the level in front of it until its
// banner shows, until nothing more can be done, or until told to stop.
class TutorialPlayer {
  public:
    struct Run {
        std::vector<std::string> guideEvents;
        std::vector<std::string> tipsClosed;
        std::vector<std::string> lessonsTaken;
        int refusedTaps = 0;
        int draws = 0;
        bool undoEverShown = false;
        bool undoHistory = false;
        bool stuck = false;  // nothing left to tap and no banner
        nlohmann::json lastState;
        bool won() const;
    };

    explicit TutorialPlayer(DriverProcess& game) : game_(game) {}
    // Called with the state whenever a new tutorial overlay shows (its text
    // or its window moved), before the player acts on it.
    std::function<void(const nlohmann::json& state)> onNewOverlay;
    // Checked with the state before each move: true ends the play there.
    std::function<bool(const nlohmann::json& state)> stopWhen;

    Run playLevel();

  private:
    DriverProcess& game_;
};
