/*
 * Keeps an entry's text within a character limit and mirrors it into a child label. Whatever the
 * source of the text, it is cut first and the label is refreshed after. Only edit and endEdit call
 * back; configure and setTextWithoutNotify change the text silently.
 */
#include "engine/InputField.h"

#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace engine {

namespace {
// Cuts UTF-8 text to at most n characters without splitting one.
std::string cutChars(const std::string& s, int n) {
    if (n <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only a byte that starts a character
        // is counted. With n = 2, "aéb" is cut at byte 3, before the b.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}
}  // namespace

void InputField::configure(const json& d) {
    characterLimit = jint(d, "characterLimit", characterLimit);
    placeholder = jstr(d, "placeholder", placeholder);
    password = jbool(d, "password", password);
    // The limit must be read before this line, because it cuts the text here.
    text_ = cutChars(jstr(d, "text", text_), characterLimit);
    refreshLabel();
}

void InputField::describe(json& out) const {
    out["text"] = text_;
}

void InputField::type(const std::string& t) {
    edit(t);
    endEdit();
}

void InputField::edit(const std::string& t) {
    text_ = cutChars(t, characterLimit);
    refreshLabel();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::endEdit() {
    focused = false;
    if (onEndEdit) onEndEdit(text_);
}

void InputField::setTextWithoutNotify(const std::string& t) {
    text_ = cutChars(t, characterLimit);
    refreshLabel();
}

void InputField::refreshLabel() {
    if (!node()) return;
    if (Node* label = node()->find("Text"))
        if (auto* tx = label->get<Text>()) {
            if (text_.empty())
                tx->text = placeholder;
            else if (password)
                tx->text = std::string(text_.size(), '*');
            else
                tx->text = text_;
        }
}

}  // namespace engine
