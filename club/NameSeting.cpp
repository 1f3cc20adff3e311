/*
 * Edits the player's name and avatar on a working copy. awake fills the input and icon from the
 * game data, the arrows change only icon, and OkClick writes both back and saves them before
 * closing.
 */
#include "club/NameSeting.h"

#include "club/ClubText.h"
#include "club/ClubUi.h"
#include "engine/InputField.h"
#include "state/DataManager.h"

NameSeting::NameSeting() {
    onButton("LeftIconSelect", [this] { LeftIconSelect(); });
    onButton("RightIconSelect", [this] { RightIconSelect(); });
    onButton("OkClick", [this] { OkClick(); });
    onButton("CancelClick", [this] { CancelClick(); });
}

void NameSeting::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop("mask");
    popScale("bg", 0);
    GameData& gd = DataManager::GetGameData();
    if (gd.name.empty()) gd.name = "Guest";
    nameInput = node()->need<engine::InputField>("bg/nameInput");
    if (nameInput) {
        nameInput->characterLimit = static_cast<int>(cloud::TextLimits::kUserName);
        nameInput->setTextWithoutNotify(gd.name);
    }
    ClubUi::setText(part("bg/nameNote"), ClubText::limitNote(cloud::TextLimits::kUserName));
    // A stored number outside 0 to kAvatars - 1 falls back to 0, which keeps icon in range for the
    // arrows.
    icon = gd.icon >= 0 && gd.icon < kAvatars ? gd.icon : 0;
    showIcon();
}

void NameSeting::showIcon() {
    ClubUi::setPicture(part("bg/iconImage"), ClubUi::avatar(icon));
}

void NameSeting::LeftIconSelect() {
    ClubUi::playButton();
    // Wraps round at both ends: with three avatars, left from 0 gives 2 and right from 2 gives 0.
    icon = icon <= 0 ? kAvatars - 1 : icon - 1;
    showIcon();
}

void NameSeting::RightIconSelect() {
    ClubUi::playButton();
    icon = icon >= kAvatars - 1 ? 0 : icon + 1;
    showIcon();
}

void NameSeting::OkClick() {
    if (!tapOnce()) return;
    ClubUi::playButton();
    GameData& gd = DataManager::GetGameData();
    // Shown as text only; an empty name shows as "Guest".
    gd.name = ClubText::clean(nameInput ? nameInput->text() : "", cloud::TextLimits::kUserName);
    if (gd.name.empty()) gd.name = "Guest";
    gd.icon = icon;
    // Saved before the callback runs, so whatever it redraws from the game data is already the new
    // name and icon.
    DataManager::SetGameData();
    if (onNameChanged) onNameChanged();
    dismiss();
}

void NameSeting::CancelClick() {
    if (!tapOnce()) return;
    ClubUi::playButton();
    dismiss();
}
