#pragma once

// Prices and bonuses by level number.
class GameConfig {
  public:
    static int getCostByLv(int lv);   // starting a level without lives
    static int getClearByLv(int lv);  // win-screen clear bonus
    static int getWildByLv(int lv);
    static int getUndoByLv(int lv);
    static int getUndoRiseByLv(int lv);
    static int getAdd5ByLv(int lv);
    static int getAdd5RiseByLv(int lv);
};
