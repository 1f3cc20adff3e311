#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The tutorial overlay ("Prefabs/grade"), shared by the level and the main
// scene: a dark shade with a lit window, a line of text on its background, an
// arrow and, once it may be tapped away, a "continue" hint. The shade is built
// from four pieces round the window's clear opening, so the opening itself
// catches nothing and whatever is raised under it takes the tap.
//
// The window's size (setMaskPosAndRect) is the outer size of the frame
// picture; its clear opening is fitted to the lit item (fitOpening), a card or
// a button with a small margin, and the frame is kept on the screen.
class GradeCtrl : public engine::Behaviour {
  public:
    struct LitRect {
        engine::Vec2 centre, size;
    };

    COMPONENT_TYPE(GradeCtrl);
    void awake() override;
    void update(float dt) override;

    engine::Node* panel = nullptr;  // full-screen; catches taps only after SetCanClick
    engine::Text* text = nullptr;
    engine::Node* textBg = nullptr;
    engine::Node* maskObject = nullptr;  // the lit window
    engine::Node* jiantou = nullptr;     // the arrow
    std::function<void()> call;

    // The arrow and the text fade in from transparent white in 0.5 s.
    void show();
    // An empty text hides its background too.
    void setText(const std::string& txt);
    void setTextPos(float x, float y, float z);
    // Until fitOpening is called the opening is the whole window.
    void setMaskPosAndRect(float x, float y, float z, float w, float h);
    // The lit item's rectangle in the overlay's units: the opening fits it
    // with a small margin.
    void fitOpening(engine::Vec2 centre, engine::Vec2 size);
    // The opening fits these nodes together, and follows them while they
    // move or change size.
    void fitOpening(std::initializer_list<engine::Node*> items);
    // Keeps the arrow this far from a node's centre (in the overlay's units)
    // wherever the node really is, while it moves; setJiantouPos ends it.
    void keepArrowBy(engine::Node* target, engine::Vec2 offset);
    // Turns the arrow (wherever setJiantouPos put it) to point at a place.
    void aimArrowAt(engine::Vec2 target);
    // The clear opening in the overlay's units, as laid out (none when the
    // window is hidden).
    std::optional<LitRect> opening() const;
    // dir 1: (0, 0, 180), 2: (0, 180, 0), 3: (0, 180, 180), 4: (0, 0, 0);
    // anything else keeps the arrow's rotation.
    void setJiantouPos(float x, float y, float z, int dir);
    void SetCanClick(std::function<void()> cb);
    void PanelClick();
    bool canClick() const { return canClick_; }

  private:
    // Lays the four shade pieces round the opening (all of the screen when the
    // window is hidden) and the frame on the opening's edge.
    void layoutShade();
    // The screen's half size in the overlay's units.
    engine::Vec2 screenHalf() const;
    void bobArrow();
    void placeArrowByTarget();

    engine::Node* continueHint_ = nullptr;
    engine::Node* shade_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::optional<LitRect> fitted_;  // the lit item's opening
    std::vector<engine::Weak<engine::Node>> litItems_;
    engine::Weak<engine::Node> arrowTarget_;
    engine::Vec2 arrowOffset_;
    bool canClick_ = false;
};
