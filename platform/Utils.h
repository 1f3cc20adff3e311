#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {
class Node;
class Image;
}  // namespace engine

// The shared screen tools: pop-in and hide animations, toasts, the cover-image
// scene change, money text and the two layout rules popups apply when made.
// Every animation uses the tween library's default ease; `tt` is a leading wait.
class Utils {
  public:
    // A scene change through the cover image has started; the next scene fades
    // its own cover out.
    static inline bool isLaoding = false;
    // A toast is on screen.
    static inline bool isLoadAding = false;

    // Active, scale 0; after tt: to 1.1 in 0.2, then to 1 in 0.2.
    static void popScale(engine::Node* node, float tt);
    // After tt: to 1.1 in 0.2, then to 0 in 0.2. Stays active.
    static void hideScale(engine::Node* node, float tt);
    // Active, white with alpha 0; after tt: alpha to 1 in 0.5.
    static void popTrans(engine::Node* iamge, float tt);
    // Active, white with alpha 0; after tt: alpha to 1 in 0.3.
    static void popTrans(engine::Image* iamge, float tt);
    // After tt: alpha to 0 in 0.3. Stays active.
    static void hideTrans(engine::Image* iamge, float tt);
    // The node's own image and each direct child's image (or else text) go
    // white with alpha 0, then all fade to 1 in 0.5 together.
    static void popTransAll(engine::Node* iamge, float tt);
    // The same elements fade to 0 in 0.5 together. Stays active.
    static void hideTransAll(engine::Node* iamge, float tt);
    static void hideTransAll2(engine::Node* iamge, float fadeTime, float tt);
    // As hideTransAll, then destroys the node.
    static void hideTransAllAndDestroy(engine::Node* iamge, float tt);

    // A one-line toast ("Prefabs/noadtxt" under "Canvas") for 1.45 s; dropped
    // while another one shows.
    static void showTxt(const std::string& txt);
    static void showNoPick(const std::string& txt);
    // The toast with the template's own no-video text.
    static void showNoVideo();
    // The toast on screen, or null. Toasts live above every screen (in the
    // engine's overlay), so that no popup opened later covers one.
    static engine::Node* toastOnScreen();

    // Fades the cover image in over everything, then loads the scene; with no
    // image, loads at once.
    static void jumpOutScene(engine::Image* loadImage, const std::string& sceneName);
    // Called by a scene when made: fades its cover out if the last scene left
    // through its cover.
    static void jumpInScene(engine::Image* loadImage);

    // 1234567 -> "1,234,567"; -45000 -> "-45,000"; "1234.5" -> "1,234.5".
    static std::string FormatMoney(int money);
    static std::string FormatMoney(const std::string& money);
    // A progress counter in the same form: (3000, 3000) -> "3,000/3,000".
    static std::string FormatCount(int done, int of);

    // Screens narrower than 9:16 shrink the 720-wide layout to fit: the scale
    // (width * 1280) / (height * 720), else 1.
    static float narrowScreenScale();
    // Sets the node's scale to (s, s, 1) on a narrow screen; leaves it otherwise.
    static void fitNarrowScreen(engine::Node* panel);
    // The screen in the units of a 720 x 1280 layout fitted to it: taller on a
    // narrower screen (shrunk by fitNarrowScreen), wider on a wider one.
    static engine::Vec2 fittedScreenSize();
    // Scales a full-screen picture evenly until it covers the fitted screen
    // (cut at two sides rather than stretched).
    static void coverScreen(engine::Node* picture);
    // Resizes a full-screen dim backdrop ("bg") to cover the whole screen.
    static void fillBackdrop(engine::Node* bg);
    enum class Edge { top, bottom };
    // A bar along the screen's top or bottom, at whatever scale the fit gave
    // it: its outer side on that edge of the screen (a bar shrunk about its
    // centre would leave a strip beyond it) and as wide as the screen.
    static void keepOnScreenEdge(engine::Node* bar, Edge edge);
    // A button that takes taps, or one greyed that does not.
    static void setButtonEnabled(engine::Node* button, bool on);

    // Clears the statics (tests).
    static void reset();
};
