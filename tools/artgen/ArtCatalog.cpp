/*
 * Builds the list of pictures the art tool can draw. build() hands one empty catalog to each
 * painter class in turn, and painters such as AlbumPainter call back into add() with a path, a
 * size and a drawing function. add() stores the function without running it, so building the list
 * draws nothing.
 */
#include "tools/artgen/ArtCatalog.h"

#include <stdexcept>

#include "tools/artgen/AlbumPainter.h"
#include "tools/artgen/BackgroundPainter.h"
#include "tools/artgen/CardFacePainter.h"
#include "tools/artgen/CardOverlayPainter.h"
#include "tools/artgen/CelebrationPainter.h"
#include "tools/artgen/EffectPainter.h"
#include "tools/artgen/GardenPainter.h"
#include "tools/artgen/HudPainter.h"
#include "tools/artgen/LevelMapPainter.h"
#include "tools/artgen/MainScreenPainter.h"
#include "tools/artgen/MissionPainter.h"
#include "tools/artgen/RewardPainter.h"
#include "tools/artgen/SpecialCardPainter.h"
#include "tools/artgen/StickerPainter.h"
#include "tools/artgen/WidgetPainter.h"

namespace artgen {

// Compares against every stored path, which is cheap enough for a list built once; path may be
// moved from after this check has passed.
void ArtCatalog::add(std::string path, int width, int height, DrawFn draw) {
    for (const ArtItem& item : items_) {
        // Two painters claiming one path would silently overwrite each other.
        if (item.path == path) throw std::logic_error("duplicate picture path: " + path);
    }
    items_.push_back({std::move(path), width, height, std::move(draw)});
}

ArtCatalog ArtCatalog::build() {
    ArtCatalog catalog;
    // This order is also the order of items(). A path clash between two painters throws from here.
    CardFacePainter::registerAll(catalog);
    SpecialCardPainter::registerAll(catalog);
    CardOverlayPainter::registerAll(catalog);
    BackgroundPainter::registerAll(catalog);
    HudPainter::registerAll(catalog);
    WidgetPainter::registerAll(catalog);
    EffectPainter::registerAll(catalog);
    CelebrationPainter::registerAll(catalog);
    RewardPainter::registerAll(catalog);
    MainScreenPainter::registerAll(catalog);
    LevelMapPainter::registerAll(catalog);
    StickerPainter::registerAll(catalog);
    AlbumPainter::registerAll(catalog);
    GardenPainter::registerAll(catalog);
    MissionPainter::registerAll(catalog);
    return catalog;
}

}  // namespace artgen
