#pragma once
// InappManager: sits on the ads manager's object where a store connection would go. The game
// has no store, so it holds nothing and does nothing.
#include "engine/core/Component.h"

class InappManager : public engine::Component {};
