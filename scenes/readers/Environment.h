#pragma once
// The environment a level belongs to, as its folder under assets/levels/ names it.
namespace scenes {

enum class Environment { Desert, Snow, Ship };

}  // namespace scenes
