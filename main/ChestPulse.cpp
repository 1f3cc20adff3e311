/*
 * Pulses a button's scale through a behaviour attached to it. startOn finds or adds the behaviour,
 * a named repeating call advances its clock and applies scaleAt, and stopOn cancels the call but
 * leaves the behaviour for the next start.
 */
#include "main/ChestPulse.h"

#include <cmath>

#include "engine/Ease.h"
#include "engine/Node.h"

namespace {
constexpr float kHalf = 0.6f;
constexpr float kPeak = 1.05f;
}  // namespace

// At 0.3 s the eased share is 0.75 and the scale 1.0375; at 0.9 s it is back down to 1.0125.
// Negative times count as 0.
float ChestPulse::scaleAt(double t) {
    const double loop = std::fmod(std::max(0.0, t), 2.0 * kHalf);
    const bool growing = loop < kHalf;
    const float p = engine::applyEase(engine::Ease::OutQuad,
                                      static_cast<float>((growing ? loop : loop - kHalf) / kHalf));
    return growing ? 1.f + (kPeak - 1.f) * p : kPeak - (kPeak - 1.f) * p;
}

void ChestPulse::startOn(engine::Node* button) {
    if (!button) return;
    ChestPulse* p = button->get<ChestPulse>();
    if (!p) p = button->add<ChestPulse>();
    p->begin();
}

void ChestPulse::stopOn(engine::Node* button) {
    if (ChestPulse* p = button ? button->get<ChestPulse>() : nullptr) p->end();
}

bool ChestPulse::runningOn(const engine::Node* button) {
    const ChestPulse* p = button ? button->get<ChestPulse>() : nullptr;
    return p && p->isInvoking(kName);
}

void ChestPulse::begin() {
    // Without this a second start would reset t_ and make the pulse jump.
    if (isInvoking(kName)) return;
    t_ = 0;
    invokeRepeating(kName, kStep, kStep, [this] { step(); });
}

void ChestPulse::end() {
    cancelInvoke(kName);
    node()->scale = {1, 1, 1};
}

void ChestPulse::step() {
    t_ += kStep;
    const float s = scaleAt(t_);
    node()->scale = {s, s, 1};
}
