#include "menu/Multiplayer.h"

engine::Ref<Multiplayer> Multiplayer::instance;
