#include "race/UnlockCompleteItem.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::Prefs;

std::int32_t UnlockCompleteItem::itemNo() { return Prefs::getInt(ProfileKeys::ItemNo); }
void UnlockCompleteItem::itemNo(std::int32_t value) { Prefs::setInt(ProfileKeys::ItemNo, value); }

float UnlockCompleteItem::amount() const { return Prefs::getFloat(ProfileKeys::Amount); }
void UnlockCompleteItem::amount(float value) { Prefs::setFloat(ProfileKeys::Amount, value); }
std::int32_t UnlockCompleteItem::time() const { return Prefs::getInt(ProfileKeys::Times); }
void UnlockCompleteItem::time(std::int32_t value) { Prefs::setInt(ProfileKeys::Times, value); }
