/*
 * Loads a label's settings from a description, keeping the present value for keys left out, and
 * reports its text.
 */
#include "engine/Text.h"

#include "engine/JsonUtil.h"

namespace engine {

void Text::configure(const json& d) {
    text = jstr(d, "text", text);
    fontSize = jint(d, "fontSize", fontSize);
    bold = jbool(d, "bold", bold);
    // An absent or unknown value matches no branch and keeps the current alignment.
    std::string a = jstr(d, "align", "");
    if (a == "left")
        align = TextAlign::Left;
    else if (a == "right")
        align = TextAlign::Right;
    else if (a == "center")
        align = TextAlign::Center;
    textColor = jcolor(d, "textColor", textColor);
    outline = jcolor(d, "outline", outline);
    shrink = jbool(d, "shrink", shrink);
}

void Text::describe(json& out) const {
    out["text"] = text;
}

}  // namespace engine
