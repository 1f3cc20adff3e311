#pragma once
#include <array>
#include <vector>

#include "features/PasterGrid.h"

// The process-wide sticker store: the album grid (saved in
// "paster_data.fun"), the stickers new from a pack and not yet seen on their
// page, and the draw of a pack's stickers by rarity. Loaded once and kept for
// the process; every change is saved at once by whoever makes it.
class PasterManager {
  public:
    static constexpr const char* kFileName = "paster_data.fun";
    static constexpr int kPackLevels = 5;  // pack levels 0..4

    // The album; read it through album(), which loads it first.
    static inline PasterGrid pasters{};
    // Sticker numbers that came out of a pack as new and are not yet seen on
    // their page (may repeat across packs). Not saved.
    static inline std::vector<int> pasterNew;
    // pasterPool[L - 1]: the numbers of the stickers of level L.
    static inline std::array<std::vector<int>, 5> pasterPool;
    // Cumulative percentages by pack level (row) and sticker level (column):
    // a draw r in [0, 100] takes the first sticker level with r below its
    // threshold.
    static constexpr int chances[kPackLevels][5] = {
        {69, 94, 99, 100, 100}, {55, 85, 95, 100, 100}, {34, 64, 89, 99, 100},
        {30, 55, 75, 95, 100},  {10, 30, 60, 85, 100},
    };

    // Loads the album (or makes and saves a new one) and builds the pools,
    // once per process; later calls keep the album held.
    static void LoadPasterList();
    // The saved album; a new one (saved at once) when there is none, or
    // when neither the file nor its backup could be read (the damaged files
    // are moved aside and logged by the save mechanism).
    static PasterGrid LoadData();
    static void InitPool();
    static bool SavePasterList();
    static bool SaveData(const PasterGrid& grid);
    // One sticker for a pack of that level; null for a level outside 0..4.
    // The caller adds the copy.
    static Paster* GetPasterByPackageLv(int packageLv);
    // The sticker level a draw r in [0, 100] gives at that pack level.
    static int levelOfDraw(int packageLv, double r);
    // Every count back to 0 and saved (a new season).
    static void ClearPasterList();

    // The held album, loaded first if need be.
    static PasterGrid& album();
    static bool loaded() { return loaded_; }
    // The album as it stands, without loading it for the process or making
    // its file (the driver's look).
    static PasterGrid peek();
    // One more copy (held at the int limit); true when it is the first.
    static bool addCopy(Paster& p);

    // ---- the "new" marks
    static int newCount() { return static_cast<int>(pasterNew.size()); }
    static bool isNew(int number);
    static bool pageHasNew(int kind);
    // Removes one mark of the sticker; false when it had none.
    static bool takeNew(int number);

    // Back to a process that has not loaded the album (tests).
    static void reset();

  private:
    static inline bool loaded_ = false;
};
