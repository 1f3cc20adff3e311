#pragma once
#include <string>

// The game-statistics service: level start, win and loss reports bucketed by
// level, plain events, and the store page shortcut.
class StatsSdk {
  public:
    static constexpr const char* kChannel = "GooglePlay";
    static constexpr const char* kPackageId = "com.tripeaks.solitaire";

    static void Init();
    // Levels up to 999 report "level_1_1000", 1000..1999 "level_1001_2000";
    // from 2000 on nothing is sent.
    static void StartLevel(int level);
    static void FinishLevel(int level);
    static void FailLevel(int level);
    static void Event(const std::string& eventName);
    // Sent with the map {paramName: decimal text of paramValues}.
    static void Event(const std::string& eventName, const std::string& paramName, int paramValues);
    // "market://details?id=" + the package id.
    static std::string marketUrl();
    // The game's store page as this platform opens it: the market address on
    // a phone, the store's web page on a desktop.
    static std::string storeUrl();
    static void openAPPinMarket();

  private:
    static void levelEvent(int level, const char* status);
};
