#include "menu/TextTypeWriter.h"

#include "engine/ui/Utf8.h"

void TextTypeWriter::Awake() {
    txt = getComponent<engine::Text>();
    if (!txt) return;
    story = txt->text;
    txt->text.clear();
    startSequence("PlayText", PlayText());
}

engine::Sequence TextTypeWriter::PlayText() {
    // Texts are UTF-8 here: a character is one code point, never half of one.
    for (char32_t c : engine::utf8::decode(story)) {
        if (txt) engine::utf8::append(txt->text, c);
        co_await engine::wait(kCharacterTime);
    }
}
