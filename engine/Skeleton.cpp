/*
 * Animates its node with named clips. configure and addClip fill the clip table, play selects a
 * clip and restarts its time, update advances that time, and show turns it into a picture, a scale
 * pulse or a swing. Since play refuses unknown names, the other methods can rely on current_
 * naming a real clip while playing_ is true.
 */
#include "engine/Skeleton.h"

#include <cmath>

#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void Skeleton::configure(const json& d) {
    if (auto it = d.find("clips"); it != d.end() && it->is_object()) {
        for (auto& [name, c] : it->items()) {
            Clip clip;
            clip.length = jfloat(c, "length", 1.f);
            clip.pulse = jfloat(c, "pulse", 0.f);
            clip.swing = jfloat(c, "swing", 0.f);
            if (auto f = c.find("frames"); f != c.end() && f->is_array())
                for (auto& p : *f)
                    if (p.is_string()) clip.frames.push_back(p.get<std::string>());
            clips_[name] = clip;
        }
    }
    std::string first = jstr(d, "play", "");
    if (!first.empty()) play(first, jbool(d, "loop", true));
}

void Skeleton::describe(json& out) const {
    out["skeleton"] = {{"clip", current_}, {"loop", loop_}, {"playing", playing_}};
}

void Skeleton::play(const std::string& name, bool loop) {
    if (!clips_.count(name)) {
        Log::write("Skeleton: no clip " + name + " on " + (node() ? node()->name() : ""));
        return;
    }
    // Captured once: taking it at each play could pick up a scale or rotation bent by a clip in
    // progress.
    if (node() && !haveBase_) {
        baseScale_ = node()->scale;
        baseRotation_ = node()->rotation;
        haveBase_ = true;
    }
    current_ = name;
    loop_ = loop;
    playing_ = true;
    time_ = 0;
    show();
}

double Skeleton::idleLoopPeriod() const {
    if (!playing_ || !loop_) return 0;
    auto c = clips_.find(current_);
    return c == clips_.end() ? 0 : c->second.length;
}

void Skeleton::update(float dt) {
    if (!playing_) return;
    const Clip& c = clips_[current_];
    time_ += dt;
    if (time_ >= c.length) {
        if (loop_) {
            // Keeps the overshoot: length 0.5 at time 0.625 continues at 0.125.
            time_ = c.length > 0 ? std::fmod(time_, c.length) : 0;
        } else {
            time_ = c.length;
            show();
            // Cleared before the callback, so that the callback can call play and have the new
            // clip keep running.
            playing_ = false;
            if (onClipEnd) {
                auto fn = onClipEnd;
                fn(current_);
            }
            return;
        }
    }
    show();
}

void Skeleton::show() {
    const Clip& c = clips_[current_];
    float p = c.length > 0 ? time_ / c.length : 1.f;
    if (!c.frames.empty()) {
        // With 4 frames, p 0.6 picks index 2; p 1 would give 4, so it is capped at the last.
        size_t i = std::min(c.frames.size() - 1, static_cast<size_t>(p * c.frames.size()));
        if (auto* img = node()->get<Image>()) img->setPicture(c.frames[i]);
    }
    if (c.pulse != 0 || c.swing != 0) {
        // One full sine per clip, so the motion starts and ends at the base pose.
        float w = std::sin(p * 2 * 3.14159265f);
        float k = 1.f + c.pulse * w;
        node()->scale = {baseScale_.x * k, baseScale_.y * k, baseScale_.z};
        node()->rotation.z = baseRotation_.z + c.swing * w;
    }
}

}  // namespace engine
