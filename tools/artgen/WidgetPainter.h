#pragma once

#include <cairo.h>

namespace artgen {

class ArtCatalog;

// Generic interface pictures: buttons, the settings gear and its switches,
// popup panels, the close button, the toast, the tutorial window and pointers.
class WidgetPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void iconButton(cairo_t* cr, int icon, bool off, double w, double h);
    static void panel(cairo_t* cr, double w, double h);
    static void titleRibbon(cairo_t* cr, double w, double h);
    static void closeButton(cairo_t* cr, double w, double h);
    static void toast(cairo_t* cr, double w, double h);
    static void tutorialWindow(cairo_t* cr, double w, double h);
    static void tutorialTextBack(cairo_t* cr, double w, double h);
    static void tutorialArrow(cairo_t* cr, double w, double h);
    static void hand(cairo_t* cr, double w, double h);
};

}  // namespace artgen
