#include "main/MainPage.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "platform/Utils.h"

void MainPage::awake() {
    auto& e = engine::Engine::instance();
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    if (w / h > 0.5625f) {
        // Wider: the page's layer runs the width, and the picture behind grows
        // to cover it (cut at the top and bottom rather than stretched).
        const float a = (w * 1280.f) / (h * 720.f);
        if (engine::Node* ui = node()->find("mainUi")) ui->size.x = 720.f * a;
        if (engine::Node* bg = node()->find("bg")) bg->scale = {a, a, 1};
    } else if (engine::Node* bg = node()->find("bg")) {
        // Narrower: the picture grows to the page's height, and so runs wider
        // than the page. The part past the page goes right, under the album
        // page drawn after this one; on the left it would cover the shop page.
        const float s = Utils::narrowScreenScale();
        bg->scale = {1 / s, 1 / s, 1};
        bg->position.x = (bg->size.x / s - bg->size.x) / 2;
    }
}
