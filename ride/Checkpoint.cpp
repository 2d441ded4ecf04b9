#include "ride/Checkpoint.h"

engine::Ref<engine::Transform> Checkpoint::lastPoint;
