#pragma once
// The long-lived "AdsManager" object: the ads manager with the pop-up template and its
// scene-set ids, and the empty InappManager beside it. It survives scene loads; a second
// call while one lives makes the copy that removes itself at the end of the frame.
#include "engine/core/GameObject.h"

engine::GameObject* createAdsManagerObject();
