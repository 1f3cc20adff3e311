/*
 * Builds an effect node under the parent, from a template if a .json is found for the path and
 * otherwise as a particle burst, then sets its position and scale. The result is null without a
 * parent or when the template cannot be made.
 */
#include "platform/GameEffects.h"

#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "platform/AutoDestroy.h"

engine::Node* GameEffects::place(const std::string& path, engine::Node* parent, engine::Vec3 at,
                                 float scale) {
    if (!parent) return nullptr;
    engine::Node* fx = nullptr;
    if (engine::Resources::locate(path, {".json"})) {
        fx = engine::Templates::instantiate(path, parent);
        if (!fx) return nullptr;
    } else {
        // "Particals/glow1" names the node "glow1". Without a slash rfind gives npos, and npos + 1
        // wraps to 0, so the whole path is used.
        fx = parent->createChild(path.substr(path.rfind('/') + 1));
        auto* p = fx->add<engine::Particles>();
        p->picture = path;
        p->burst = 14;
        p->lifetime = 0.7f;
        p->speedMin = 60;
        p->speedMax = 220;
        p->sizeMin = 16;
        p->sizeMax = 40;
        p->gravity = 0;
        fx->add<AutoDestroy>()->time = 1.5f;
    }
    fx->position = at;
    fx->scale = {scale, scale, 1};
    return fx;
}
