#include "features/PasterReward.h"

#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "features/NodeFill.h"
#include "features/PasterManager.h"
#include "features/PasterPage.h"
#include "features/PasterSeason.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "platform/Utils.h"
#include "state/DataManager.h"

using engine::Node;
using engine::Vec3;

namespace {

constexpr int kSizes[] = {3, 5, 7, 9, 11};

}  // namespace

PasterReward* PasterReward::open(Node* parent, int packageLv, std::function<void()> onClosed,
                                 const std::string& templatePath) {
    Node* n = engine::Templates::instantiate(templatePath, parent);
    auto* pack = n ? n->get<PasterReward>() : nullptr;
    if (!pack) {
        engine::Log::write("sticker pack popup missing: " + templatePath);
        if (n) n->destroy();
        return nullptr;
    }
    pack->SetReceive(std::move(onClosed));
    pack->show(packageLv);
    return pack;
}

PasterReward::PasterReward() {
    onButton("close", [this] { close(); });
}

void PasterReward::configure(const nlohmann::json& d) {
    Popup::configure(d);
    rewardItem = engine::jstr(d, "rewardItem", rewardItem);
}

void PasterReward::awake() {
    Popup::awake();
    fillBackdrop("bg");
    root_ = part("root");
    okBtn = part("okBtn");
    box = part("box");
    if (okBtn) okBtn->setActive(false);
    Utils::fitNarrowScreen(root_);
    play("paster");
}

int PasterReward::packSize(int packageLv) {
    if (packageLv < 0 || packageLv >= PasterManager::kPackLevels) return 0;
    return kSizes[packageLv];
}

Vec3 PasterReward::cardPlace(int i, int n) {
    static constexpr Vec3 k3[] = {{-209, 200, 0}, {0, 200, 0}, {209, 200, 0}};
    static constexpr Vec3 k5[] = {
        {-209, 300, 0}, {0, 300, 0}, {209, 300, 0}, {-105, 0, 0}, {104, 0, 0}};
    static constexpr Vec3 k7[] = {{-209, 400, 0}, {0, 400, 0},   {209, 400, 0}, {-209, 120, 0},
                                  {0, 120, 0},    {209, 120, 0}, {0, -160, 0}};
    static constexpr Vec3 k9[] = {{-209, 400, 0},  {0, 400, 0},  {209, 400, 0},
                                  {-209, 120, 0},  {0, 120, 0},  {209, 120, 0},
                                  {-209, -160, 0}, {0, -160, 0}, {209, -160, 0}};
    static constexpr Vec3 k11[] = {{-270, 400, 0},  {-90, 400, 0}, {90, 400, 0},  {270, 400, 0},
                                   {-270, 120, 0},  {-90, 120, 0}, {90, 120, 0},  {270, 120, 0},
                                   {-180, -160, 0}, {0, -160, 0},  {180, -160, 0}};
    if (i < 0 || i >= n) return {};
    switch (n) {
        case 3:
            return k3[i];
        case 5:
            return k5[i];
        case 7:
            return k7[i];
        case 9:
            return k9[i];
        case 11:
            return k11[i];
        default:
            return {};
    }
}

std::string PasterReward::facePicture(int kind, int id) {
    const std::string k = std::to_string(kind);
    return "paster/" + k + "/" + k + "ka" + std::to_string(id + 1);
}

std::string PasterReward::backPicture(int kind, int level) {
    const std::string k = std::to_string(kind);
    return "paster/" + k + "/" + k + "back_" + std::to_string(level);
}

void PasterReward::show(int level) {
    if (shown_) return;  // one pack per popup
    shown_ = true;
    packageId = level;
    counts = packSize(level);
    if (counts == 0) {
        engine::Log::write("sticker pack of unknown level " + std::to_string(level) +
                           ": nothing to open");
        dismiss();
        return;
    }
    // Stickers always go into the season they belong to: a season that ended
    // while no album page ticked starts before the draw, not after it.
    if (DataManager::GetGameData().curlevel >= PasterSeason::kFirstLevel) PasterSeason::update();
    PasterManager::LoadPasterList();
    if (engine::Skeleton* s = box ? box->getInChildren<engine::Skeleton>() : nullptr)
        s->play("entering0" + std::to_string(level + 1), false);
    for (int i = 0; i < counts; ++i) {
        Paster* p = PasterManager::GetPasterByPackageLv(level);
        if (!p) break;
        const bool isNew = PasterManager::addCopy(*p);
        drawn.push_back(p->number());
        drawnNew.push_back(isNew);
        createCard(i, p->number(), isNew);
    }
    PasterManager::SavePasterList();
    invoke("openAni", 0.5f, [this] { openAni(); });
    invoke("showOk", 0.2f * static_cast<float>(counts) + 2.f, [this] { showOk(); });
}

void PasterReward::createCard(int i, int number, bool isNew) {
    Node* parent = root_ ? root_ : node();
    Node* card = engine::Templates::instantiate(rewardItem, parent);
    itemLists.push_back(card);
    if (!card) return;
    const Paster& p = PasterManager::pasters.byNumber(number);
    card->setName("card" + std::to_string(i));
    card->position = {0, -150, 0};
    const float size = counts == 11 ? 0.9f : 1.f;
    card->scale = {size, size, 1};
    card->setActive(false);
    if (isNew) PasterManager::pasterNew.push_back(number);
    Node* face = card->find("reward");
    setPicture(face, backPicture(p.kind, p.level));
    Node* mark = card->find("new");
    if (mark) mark->setActive(false);

    const std::string front = facePicture(p.kind, p.id);
    auto seq = engine::tw::sequence(card);
    seq->appendInterval(0.1f * static_cast<float>(i) + 1.8f)
        .appendCallback([card] { card->setActive(true); })
        .append(engine::tw::localJump(card, cardPlace(i, counts), 200, 1, 0.8f))
        .appendInterval(0.1f * static_cast<float>(counts))
        .append(engine::tw::scaleX(card, 0, 0.15f))
        .appendCallback([face, mark, front, isNew] {
            setPicture(face, front);
            if (mark) mark->setActive(isNew);
            play("flip");
        })
        .append(engine::tw::scaleX(card, size, 0.15f));
}

void PasterReward::openAni() {
    GameEffects::place("Particals/cardHide", node(), {0, 0, 0}, 1);
    if (!box) return;
    const int clip = packageId + 1;
    Node* pack = box;
    auto seq = engine::tw::sequence(pack);
    seq->append(engine::tw::shakePosition(pack, 1.6f, 40, 20, 150, true))
        .insertCallback(0.8f,
                        [pack, clip] {
                            pack->setAsLastSibling();
                            if (auto* s = pack->getInChildren<engine::Skeleton>())
                                s->play("tear0" + std::to_string(clip), false);
                            play("paster1");
                        })
        .append(engine::tw::localMoveY(pack, -800, 0.4f))
        .join(engine::tw::fade(pack, 0, 0.4f));
}

void PasterReward::showOk() {
    if (!okBtn) return;
    okBtn->position = {0, -380, 0};
    Utils::popTrans(okBtn, 0.5f);
}

void PasterReward::close() {
    if (isTouch) return;
    isTouch = true;
    play("button");
    for (int a = 0; a < static_cast<int>(itemLists.size()); ++a) {
        Node* card = itemLists[static_cast<size_t>(a)];
        if (!card) continue;
        if (Node* mark = card->find("new")) mark->setActive(false);
        const float at = 0.2f * static_cast<float>(a);
        Utils::hideTransAll(card, at + 0.2f);
        Node* host = node();
        auto seq = engine::tw::sequence(card);
        seq->appendInterval(at).appendCallback([card, host] {
            play("collect");
            const Vec3 at = card->position + (card->parent() ? card->parent()->position : Vec3{});
            GameEffects::place("Particals/cardBagLizi", host, at, 1);
        });
    }
    if (okBtn) okBtn->setActive(false);
    invoke("GoDestroy", 0.2f * static_cast<float>(counts) + 0.6f, [this] { GoDestroy(); });
}

void PasterReward::GoDestroy() {
    if (PasterPage* page = PasterPage::current()) page->Refresh();
    dismiss();
}
