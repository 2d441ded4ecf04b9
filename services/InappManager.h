#pragma once
// InappManager: sits on the ads manager's object. It holds nothing and does nothing: the ads
// manager's IAP and RestorePurchases talk to the store (sdk/TestStore) themselves.
#include "engine/core/Component.h"

class InappManager : public engine::Component {};
