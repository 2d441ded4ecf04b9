#pragma once
// The look of the progression panels and screens, in the menu's palette (scenes/MenuWidgets):
// dark cards, bold light text, gold figures, orange main actions. Thin wrappers over the UI
// factory so every panel reads the same.
#include <functional>
#include <string>

#include "engine/ui/UiFactory.h"
#include "scenes/builders/MenuWidgets.h"

namespace scenes::progressui {

inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
inline const engine::Color kBox = menuui::kPanel;
inline const engine::Color kCard = engine::Color::fromHex(0x2d3654);
inline const engine::Color kGold = engine::Color::fromHex(0xffd23f);
inline const engine::Color kAction = menuui::kPrimary;
inline const engine::Color kChoice = menuui::kSecondary;
inline const engine::Color kGrey = menuui::kNeutral;
inline const engine::Color kPale = menuui::kTextDim;

// Bold text that lets presses through to what lies below.
engine::Text* label(engine::UiParent parent, const std::string& name, const std::string& content, int size,
                    engine::Vector2 position, engine::Vector2 extent, engine::Color color = menuui::kTextLight,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The menu's button: a coloured face with a bold light label, pressed by click, Enter or pad A.
engine::Button* button(engine::UiParent parent, const std::string& name, const std::string& caption,
                       engine::Vector2 position, engine::Vector2 extent, engine::Color face,
                       std::function<void()> onClick = {});
// A progress bar (a slider nobody can drag) with a gold fill.
engine::Slider* bar(engine::UiParent parent, const std::string& name, engine::Vector2 position, engine::Vector2 extent);

}  // namespace scenes::progressui
