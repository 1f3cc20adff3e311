/*
 * Reads an image component's settings from JSON, writes a summary back and can fit its node to the
 * picture. configure passes the current values as fallbacks, so keys left out keep their setting.
 */
#include "engine/Image.h"

#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Resources.h"

namespace engine {

void Image::configure(const json& d) {
    setPicture(jstr(d, "picture", picture_));
    fillAmount = jfloat(d, "fillAmount", fillAmount);
    std::string fm = jstr(d, "fillMethod", "");
    if (fm == "horizontal")
        fillMethod = FillMethod::Horizontal;
    else if (fm == "vertical")
        fillMethod = FillMethod::Vertical;
    else if (fm == "radial")
        fillMethod = FillMethod::Radial;
    raycastTarget = jbool(d, "raycast", raycastTarget);
    visible = jbool(d, "visible", visible);
    shadow = jbool(d, "shadow", shadow);
    // Comes after setPicture, because the size is taken from the new picture.
    if (jbool(d, "nativeSize", false)) setNativeSize();
}

void Image::describe(json& out) const {
    out["picture"] = picture_;
    // The amount is reported only with a fill method set.
    if (fillMethod != FillMethod::None) out["fillAmount"] = fillAmount;
}

void Image::setPicture(const std::string& path) {
    picture_ = path;
    if (!path.empty()) Resources::picture(path);  // logs a missing picture once
}

void Image::setNativeSize() {
    // Without a picture, a node or a loadable resource the size stays as it is.
    if (picture_.empty() || !node()) return;
    if (auto pic = Resources::picture(picture_))
        node()->size = {static_cast<float>(pic->width), static_cast<float>(pic->height)};
}

}  // namespace engine
