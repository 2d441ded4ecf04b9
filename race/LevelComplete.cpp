#include "race/LevelComplete.h"

engine::Ref<LevelComplete> LevelComplete::instance;
