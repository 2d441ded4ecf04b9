/*
 * Keeps the picture quality as an integer in the store and passes it to the renderer when an
 * engine exists. set() hands over the value it was given, not one read back, so a refused write
 * does not hold it up; apply() starts from the store.
 */
#include "profile/PictureQualitySetting.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "profile/ProfileKeys.h"

namespace PictureQualitySetting {
namespace {

void useInRenderer(engine::PictureQuality quality) {
    if (engine::Engine::exists()) engine::Engine::current().subsystem<engine::RenderSystem>().setPictureQuality(quality);
}

}  // namespace

engine::PictureQuality get() {
    return engine::pictureQualityFromInt(
        engine::Prefs::getInt(ProfileKeys::PictureQuality, static_cast<int>(engine::PictureQuality::Auto)));
}

bool set(engine::PictureQuality quality) {
    const bool stored = engine::Prefs::setInt(ProfileKeys::PictureQuality, static_cast<int>(quality));
    useInRenderer(quality);
    return stored;
}

void apply() { useInRenderer(get()); }

}  // namespace PictureQualitySetting
