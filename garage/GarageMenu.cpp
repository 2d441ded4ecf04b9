#include "garage/GarageMenu.h"

namespace garage {
namespace {
GarageMenu* installed = nullptr;
}

GarageMenu::Scope::Scope(GarageMenu* menu) : previous_(installed) { installed = menu; }
GarageMenu::Scope::~Scope() { installed = previous_; }

GarageMenu* liveMenu() { return installed; }

}  // namespace garage
