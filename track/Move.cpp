#include "track/Move.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Move::OnEnable() { Tween::moveLocal(gameObject(), finalPos, kSeconds); }

void Move::GetValues() { finalPos = transform()->localPosition(); }
