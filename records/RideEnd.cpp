/*
 * Combines a static flag and the level-complete object's player into one finish answer.
 */
#include "records/RideEnd.h"

#include "race/LevelComplete.h"
#include "ride/BodyTrigger.h"

namespace records {

bool reachedFinish() { return BodyTrigger::finish || (LevelComplete::instance && LevelComplete::instance->player); }

}  // namespace records
