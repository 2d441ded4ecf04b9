#pragma once
// The look of the progression panels and screens: dark rounded-less boxes, bold white text,
// coloured buttons. Thin wrappers over the UI factory so every panel reads the same.
#include <string>

#include "engine/ui/UiFactory.h"

namespace scenes::progressui {

inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
inline constexpr engine::Color kBox{0.09f, 0.12f, 0.2f, 0.96f};
inline constexpr engine::Color kCard{0.16f, 0.2f, 0.3f, 1};
inline constexpr engine::Color kGold{1, 0.84f, 0.25f, 1};
inline constexpr engine::Color kGreen{0.2f, 0.7f, 0.3f, 1};
inline constexpr engine::Color kBlue{0.2f, 0.45f, 0.85f, 1};
inline constexpr engine::Color kGrey{0.45f, 0.47f, 0.5f, 1};
inline constexpr engine::Color kPale{0.75f, 0.8f, 0.9f, 1};

// Bold text that lets presses through to what lies below.
engine::Text* label(engine::UiParent parent, const std::string& name, const std::string& content, int size,
                    engine::Vector2 position, engine::Vector2 extent, engine::Color color = engine::Color::white(),
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A coloured button with a bold white label.
engine::Button* button(engine::UiParent parent, const std::string& name, const std::string& caption,
                       engine::Vector2 position, engine::Vector2 extent, engine::Color face);
// A progress bar (a slider nobody can drag) with a gold fill.
engine::Slider* bar(engine::UiParent parent, const std::string& name, engine::Vector2 position, engine::Vector2 extent);

}  // namespace scenes::progressui
