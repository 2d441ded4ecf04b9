// The picture quality setting: kept in the profile under its own key, read back as the player
// left it, and handed to the renderer when set or applied.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "profile/PictureQualitySetting.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PictureQuality;

TEST(ProfilePictureQuality, TheChoiceIsKeptInTheProfileAndReachesTheRenderer) {
    TempDir dir;
    {
        engine::Prefs::Scope profile(engine::PrefStore::open(dir / "profile.db"));
        engine::Engine engine;
        EXPECT_EQ(PictureQualitySetting::get(), PictureQuality::Auto) << "a fresh profile did not start on auto";
        for (const PictureQuality q : {PictureQuality::Low, PictureQuality::High, PictureQuality::Medium}) {
            EXPECT_TRUE(PictureQualitySetting::set(q));
            EXPECT_EQ(engine::Prefs::getInt("PictureQuality"), static_cast<int>(q));
            EXPECT_EQ(engine.subsystem<engine::RenderSystem>().pictureQuality(), q);
        }
    }
    // The next start of the game applies what the player chose last.
    engine::Prefs::Scope profile(engine::PrefStore::open(dir / "profile.db"));
    engine::Engine engine;
    EXPECT_EQ(engine.subsystem<engine::RenderSystem>().pictureQuality(), PictureQuality::Auto);
    PictureQualitySetting::apply();
    EXPECT_EQ(engine.subsystem<engine::RenderSystem>().pictureQuality(), PictureQuality::Medium);
}

TEST(ProfilePictureQuality, AnUnknownStoredValueIsAuto) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Prefs::setInt("PictureQuality", 9);
    EXPECT_EQ(PictureQualitySetting::get(), PictureQuality::Auto);
    engine::Prefs::setString("PictureQuality", "high");
    EXPECT_EQ(PictureQualitySetting::get(), PictureQuality::Auto);
}

}  // namespace
