#pragma once
// UnlockCompleteItem: the item-unlock reward pop-up, on the race screen's unlock panel. So far
// it holds its profile accessors; the item table and the progress bar come with the rewards.
//
// Profile accessors: a property P is read with P() and written with P(value); each call is
// exactly one read or one write of the key named beside it, with no caching and no bounds.
// itemNo is class-wide; amount and time are members that never touch the object.
#include <cstdint>

#include "engine/core/Component.h"

class UnlockCompleteItem : public engine::Component {
public:
    static std::int32_t itemNo();             // "ItemNo"
    static void itemNo(std::int32_t value);

    float amount() const;                     // "Amount" (a float)
    void amount(float value);
    std::int32_t time() const;                // "Times"
    void time(std::int32_t value);
};
