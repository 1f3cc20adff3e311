#pragma once
#include <array>
#include <string>

#include "platform/Popup.h"

// The clubs page (page 3 of the pager). Outside a club it shows the create
// form [0] and the browser [1]; in a club the chat [2] and the member list
// [3], made from their templates when needed; [4] is the ranking tab. Its
// overlays: "lock" below level 15, "loading_login" until the player has a
// cloud account, `loadingLayer` while the club loads and `loadingZhuan`
// while a club write is under way.
class TeamPage : public Popup {
  public:
    COMPONENT_TYPE(TeamPage);
    TeamPage();
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    static constexpr int kOpenLevel = 15;

    std::array<engine::Node*, 5> bangObject{};
    engine::Node *chatBtn = nullptr, *myClubBtn = nullptr, *joinBtn = nullptr, *creatBtn = nullptr,
                 *rankBtn = nullptr;
    engine::Node* loadingLayer = nullptr;
    engine::Node* loadingZhuan = nullptr;

    void joinBtnClick();
    void createBtnClick();
    void rankingBtnClick();
    void chatBtnClick();
    void myClubBtnClick();
    void joinClub();
    void createClub();
    void leaveClub();
    // Keeps the club's member list live (the chat's header counts it too).
    void listenMembers();
    // The busy indicator over the page, in front.
    void showBusy(bool on);

    // The page of the running main scene, or null.
    static TeamPage* current() { return current_; }
    // The tab on screen: "create", "join", "chat", "members", "ranking".
    std::string shownTab() const;

  private:
    engine::Node* createUnder(const std::string& name);
    void select(engine::Node* on, engine::Node* off);
    void enterClubView();
    void showSignIn();
    void fitShades();
    bool signInShown_ = false;
    static inline TeamPage* current_ = nullptr;
};
