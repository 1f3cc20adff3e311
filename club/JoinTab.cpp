/*
 * Fetches clubs from the cloud and shows them as template rows. A refresh or a search empties the
 * list and sends a question; the answer goes into a shared reply box, and update takes it from
 * there and builds the rows. The task's continuation therefore never touches a node, and waiting_
 * keeps frames coming until the answer is in.
 */
#include "club/JoinTab.h"

#include "club/ClubItem.h"
#include "club/ClubManager.h"
#include "club/ClubText.h"
#include "club/ClubUi.h"
#include "engine/InputField.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Templates.h"

JoinTab::JoinTab() {
    onButton("OnSearchClick", [this] { OnSearchClick(); });
}

void JoinTab::configure(const nlohmann::json& d) {
    Popup::configure(d);
    m_item = engine::jstr(d, "item", m_item);
}

void JoinTab::awake() {
    Popup::awake();
    searchInput = node()->need<engine::InputField>("searchInput");
    list_.attach(node()->need<engine::ScrollView>("scrollRect"));
}

void JoinTab::clearRows() {
    for (engine::Node* r : rows_) r->destroy();
    rows_.clear();
    list_.layout(rows_);
}

void JoinTab::RefreshData() {
    clubList.clear();
    scrollHeight = 300;
    clearRows();
    LoadData();
}

void JoinTab::LoadData() {
    ask(ClubManager::GetInstance()->SearchClubs(kClubsShown));
}

void JoinTab::ask(const CloudTaskPtr& task) {
    waiting_ = true;
    // A new box per question: the answer to an earlier one is dropped.
    isSuccess = std::make_shared<ReplyBox<std::vector<Club>>>();
    // Held weakly and without capturing this, so an answer that arrives after the tab is gone
    // finds no box and does nothing.
    std::weak_ptr<ReplyBox<std::vector<Club>>> box = isSuccess;
    task->ContinueWith([box](const CloudTask& t) {
        if (t.IsFaulted()) {
            engine::Log::write("fetching the clubs failed: " + t.Error());
            // A failure answers with an empty list; without it update would never clear waiting_
            // and the window would keep drawing frames.
            if (auto b = box.lock()) b->set({});
            return;
        }
        engine::Log::write("fetching the clubs succeeded");
        std::vector<Club> clubs;
        if (!t.Result().Exists()) engine::Log::write("数据是空的");
        for (const DataSnapshot& c : t.Result().Children())
            if (c.HasChild("infos")) clubs.push_back(Club::fromJson(c.Child("infos").Value));
        if (auto b = box.lock()) b->set(std::move(clubs));
    });
}

void JoinTab::update(float) {
    std::vector<Club> clubs;
    if (!isSuccess->take(clubs)) return;
    waiting_ = false;
    for (const Club& c : clubs) {
        clubList.push_back(c);
        CreateClubItem(c);
    }
}

void JoinTab::CreateClubItem(const Club& club) {
    engine::Node* content = list_.content();
    engine::Node* row = content ? engine::Templates::instantiate(m_item, content) : nullptr;
    if (!row) return;
    if (auto* item = row->get<ClubItem>()) item->SetData(club);
    rows_.push_back(row);
    scrollHeight = list_.layout(rows_);
}

void JoinTab::OnSearchClick() {
    ClubUi::playButton();
    const std::string text =
        ClubText::clean(searchInput ? searchInput->text() : "", cloud::TextLimits::kClubName);
    // Text that is empty after cleaning loads the general list again instead of searching for a
    // club with no name.
    if (text.empty()) {
        RefreshData();
        return;
    }
    clubList.clear();
    scrollHeight = 300;
    clearRows();
    ask(ClubManager::GetInstance()->SearchClubsByName(text));
}
