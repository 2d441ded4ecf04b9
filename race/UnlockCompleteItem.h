#pragma once
// UnlockCompleteItem: the item-unlock reward pop-up. So far it holds its profile accessors.
//
// Profile accessors: a property P is read with P() and written with P(value); each call is
// exactly one read or one write of the key named beside it, with no caching and no bounds.
// itemNo is class-wide; amount and time are members that never touch the object.
#include <cstdint>

class UnlockCompleteItem {
public:
    static std::int32_t itemNo();             // "ItemNo"
    static void itemNo(std::int32_t value);

    float amount() const;                     // "Amount" (a float)
    void amount(float value);
    std::int32_t time() const;                // "Times"
    void time(std::int32_t value);
};
