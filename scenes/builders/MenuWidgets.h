#pragma once
// The menu's look in one place: colours, text sizes and builders for its buttons, labels,
// screens and dimmed pop-up panels. Layout units are the canvas's 1920×1080; the smallest
// text (kSmallText) still draws 16 px tall in a 1280×720 window.
#include <functional>
#include <string>

#include "engine/ui/UiFactory.h"

namespace scenes::menuui {

inline constexpr int kTitleText = 64;
inline constexpr int kButtonText = 40;
inline constexpr int kBodyText = 34;
inline constexpr int kSmallText = 26;

inline const engine::Color kPrimary = engine::Color::fromHex(0xff8a1f);   // play, confirm
inline const engine::Color kSecondary = engine::Color::fromHex(0x3b6fd1); // other choices
inline const engine::Color kNeutral = engine::Color::fromHex(0x4a4f5c);   // back, close
inline const engine::Color kPanel = engine::Color::fromHex(0x232a40);
inline const engine::Color kTextLight = engine::Color::fromHex(0xf5f5f5);
inline const engine::Color kTextDim = engine::Color::fromHex(0xb8c0d8);

// A button with a bold light label; `onClick` runs on a click, Enter or the pad's A.
engine::Button* button(engine::UiParent parent, const std::string& name, const std::string& label,
                       engine::Vector2 position, engine::Vector2 size, engine::Color color,
                       std::function<void()> onClick, int fontSize = kButtonText);
// The screen's "BACK" button in the lower-left corner, pressed by Esc and the pad's B too.
engine::Button* backButton(engine::UiParent parent, std::function<void()> onClick, const std::string& label = "BACK");
// Marks a button as the one Esc presses on its panel.
void markBack(engine::Button* button);
engine::Text* label(engine::UiParent parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vector2 position, engine::Vector2 size, engine::Color color = kTextLight,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
// A full-screen menu screen below the top bar, inactive; the controller's screen list shows it.
engine::GameObject* screen(engine::UiParent parent, const std::string& name);
// A dimmed overlay with a centred box; returns the box. The overlay (box's parent) is inactive.
engine::GameObject* popup(engine::UiParent parent, const std::string& name, const std::string& heading,
                          engine::Vector2 size = {1000, 560});
// A screen heading, for screens whose title is not in the top bar.
engine::Text* heading(engine::UiParent parent, const std::string& text, float y = 330);

}  // namespace scenes::menuui
