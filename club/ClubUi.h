/*
 * Sets or reads one component of a node for the club screens; a null node, or one without that
 * component, is passed over, so the result of a lookup can be handed in unchecked.
 */
#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

// Small helpers the club screens share for filling their parts.
namespace ClubUi {

inline void setText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->get<engine::Text>() : nullptr) t->text = s;
}
// An empty result can also mean that the node or its Text is missing.
inline std::string textOf(engine::Node* n) {
    auto* t = n ? n->get<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}
inline void setPicture(engine::Node* n, const std::string& pic) {
    if (auto* i = n ? n->get<engine::Image>() : nullptr) i->setPicture(pic);
}
inline void setInteractable(engine::Node* n, bool on) {
    if (auto* b = n ? n->get<engine::Button>() : nullptr) b->interactable = on;
}
inline void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

// clubIcon(3) gives "teamPrfab/clubIcon/touxiang3".
inline std::string clubIcon(int emblem) {
    return "teamPrfab/clubIcon/touxiang" + std::to_string(emblem);
}
inline std::string avatar(int icon) {
    return "teamPrfab/touxianp" + std::to_string(icon);
}
// Declared here and defined below, after the audio header is included.
inline void playButton();

}  // namespace ClubUi

#include "platform/AudioManger.h"

inline void ClubUi::playButton() {
    AudioManger::getInstance()->PlaySound("button", 0);
}
