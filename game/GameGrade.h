#pragma once
#include <initializer_list>
#include <string>

#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Node;
}  // namespace engine
class GameControl;
class GradeCtrl;
class Card;

// The in-level tutorial of one level: the scripted steps of levels 1, 2, 10,
// 30, 50, 70 and 90, the +2 card lesson of level 15, and the three booster
// lessons that make the first use of a booster free.
class GameGrade {
  public:
    GameGrade(GameControl* control, int level);

    GameControl* gameControl = nullptr;
    int curLevel = 0;
    std::string gradeTemplate = "Prefabs/grade";
    engine::Weak<GradeCtrl> gradeTip;
    int gradeStep = 0;

    // flag true: show the step due now; false: a card was just played, and
    // true comes back when a step should follow shortly.
    bool showGrade(bool flag);
    // Hides the overlay and the dim layer.
    void hideGrade();
    void showUndoTip();
    void showAdd5Tip();
    void showWildTip();
    void add2CardTip(engine::Vec3 at);
    void showGrade_Combo(const std::string& txt);
    // Makes the overlay if there is none (a tapped one has gone) and shows it.
    GradeCtrl* creteGrade();

    // On screens narrower than 9:16 a y moves out by y * (1 - s), so windows
    // stay over buttons anchored to the top or bottom edge.
    static engine::Vec2 getActualPoint(float x, float y);
    // On screens narrower than 9:16 a y keeps its distance to the nearer of
    // the top and bottom edges, as the bars and the stock row do: an arrow
    // at a button there stays as far from it as on a 9:16 screen.
    static engine::Vec2 edgePoint(float x, float y);

    // One overlay's look and how it ends.
    struct Step {
        const char* text = "";  // "" for none
        engine::Vec2 textAt{};
        engine::Vec2 window{}, windowSize{};  // no size: no window of its own
        bool arrow = false;
        engine::Vec2 arrowAt{};
        int dir = 0;
        bool adjustText = false;    // text position through getActualPoint
        bool adjustWindow = false;  // window through getActualPoint, arrow through edgePoint
        bool tap = false;           // a tap anywhere closes it
        bool dim = false;           // the dim layer goes up as the last child
    };

  private:
    bool level1(bool flag);
    bool level2(bool flag);
    bool level10();
    bool singleStep(const Step& step, const char* event);
    // Shows a step: the overlay, its texts and places, and how it ends.
    GradeCtrl* showStep(const Step& step);
    void showDim();
    // Puts a node above the dim layer, last under the board area.
    void raise(engine::Node* n);
    // A play step waits for a tap on the raised card; with none to raise the
    // overlay is tapped away instead, so the level never locks.
    void raiseOrRelease(Card* card, GradeCtrl* tip);
    void boosterLesson(engine::Node* button, bool& levelFlag, const Step& step, const char* event);
    // Fits the overlay's opening to what it lights and turns the arrow to it:
    // a node, the combo meter, or the board card at the window's place.
    void light(GradeCtrl* tip, std::initializer_list<engine::Node*> items);
    void lightCardAtWindow(GradeCtrl* tip);
    // The first playable card, lit and raised for the play.
    void lightFirstPlayable(GradeCtrl* tip);
    void lightComboMeter(GradeCtrl* tip);
};
