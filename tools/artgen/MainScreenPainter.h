#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// The main screen's pictures: the navigation bar and its four page buttons,
// the feature buttons of the main page, the star chest button, the start
// button's faces, the avatars and the frames of the pages still to be filled.
class MainScreenPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void navBar(cairo_t* cr, double w, double h);
    static void clubEmblem(cairo_t* cr, int index, double w, double h);
    static void navButton(cairo_t* cr, int page, bool selected, double w, double h);
    static void pageIcon(cairo_t* cr, int page, double cx, double cy, double r);
    static void featureButton(cairo_t* cr, int feature, double w, double h);
    static void chest(cairo_t* cr, double cx, double cy, double w, double h, bool open);
    static void starChestButton(cairo_t* cr, bool open, double w, double h);
    static void starChestBarBack(cairo_t* cr, double w, double h);
    static void starChestBarFill(cairo_t* cr, double w, double h);
    static void startButton(cairo_t* cr, Color face, bool hard, bool champion, double w, double h);
    static void heart(cairo_t* cr, double cx, double cy, double r);
    static void avatar(cairo_t* cr, int index, double w, double h);
    static void avatarFrame(cairo_t* cr, double w, double h);
    static void pageFrame(cairo_t* cr, int page, double w, double h);
    static void topPanel(cairo_t* cr, double w, double h);
};

}  // namespace artgen
