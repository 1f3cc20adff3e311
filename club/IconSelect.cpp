/*
 * Wires the icon buttons in one loop, numbered from 1 to match the handler names, and hands the
 * tapped number on before closing; tapOnce guards both ways out of the picker.
 */
#include "club/IconSelect.h"

#include "club/ClubUi.h"

IconSelect::IconSelect() {
    for (int i = 1; i <= kIcons; ++i)
        onButton("OnIconClick" + std::to_string(i), [this, i] { OnIconClick(i); });
    onButton("OnCloseClick", [this] { OnCloseClick(); });
}

void IconSelect::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop("mask");
    popScale("bg", 0);
}

void IconSelect::OnIconClick(int index) {
    if (!tapOnce()) return;
    if (callback) callback(index);
    ClubUi::playButton();
    dismiss();
}

void IconSelect::OnCloseClick() {
    if (!tapOnce()) return;
    ClubUi::playButton();
    dismiss();
}
