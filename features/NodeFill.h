#pragma once
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

// Filling a screen's parts by node, each a no-op on a missing node.
inline void setText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->get<engine::Text>() : nullptr) t->text = s;
}
inline void setActive(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}
inline void setPicture(engine::Node* n, const std::string& path) {
    if (auto* img = n ? n->get<engine::Image>() : nullptr) img->setPicture(path);
}
