#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The tutorial overlay ("Prefabs/grade"), shared by the level and the main
// scene: a dark shade with a lit window, a line of text on its background, an
// arrow and, once it may be tapped away, a "continue" hint. The shade is built
// from four pieces round the window, so the window itself catches nothing and
// whatever is raised under it takes the tap.
class GradeCtrl : public engine::Behaviour {
  public:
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
    void setMaskPosAndRect(float x, float y, float z, float w, float h);
    // dir 1: (0, 0, 180), 2: (0, 180, 0), 3: (0, 180, 180), 4: (0, 0, 0);
    // anything else keeps the arrow's rotation.
    void setJiantouPos(float x, float y, float z, int dir);
    void SetCanClick(std::function<void()> cb);
    void PanelClick();
    bool canClick() const { return canClick_; }

  private:
    // Lays the four shade pieces round the window (all of the screen when the
    // window is hidden).
    void layoutShade();

    engine::Node* continueHint_ = nullptr;
    engine::Node* shade_[4] = {nullptr, nullptr, nullptr, nullptr};
    bool canClick_ = false;
};
