#include "menu/Verses.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "profile/Profile.h"
#include "profile/VersusTiers.h"

namespace {
// The waiting bar fills in 5 s; the play button shows once it is 90 % full.
constexpr float kBarPerSecond = 0.2f;
constexpr float kPlayAt = 0.9f;
// The countdown's waits lengthen towards the end; the opponent shows with the fourth tick.
constexpr float kTickWaits[] = {0.35f, 0.65f, 0.95f, 1.25f, 1.5f};
constexpr int kRevealTick = 3;
}  // namespace

bool Verses::drawOpponent(const std::vector<std::string>& names) {
    if (names.empty()) {
        engine::Debug::logError("Verses: no opponent names");
        return false;
    }
    const int r = engine::Random::range(0, static_cast<int>(names.size()));
    Profile::OpponentName(names[static_cast<std::size_t>(r)]);
    return true;
}

void Verses::OnEnable() {
    // An empty list has no name to draw; the scene's opponent text stays.
    drawOpponent(names);
    if (timer) timer->text = std::to_string(mtimer);
    startSequence("Timer", Timer());
    if (yourName) yourName->text = Profile::Name();

    const std::int32_t tier = Profile::Multiplayer();
    if (const std::optional<std::int32_t> fee = VersusTiers::fee(tier)) {
        if (reward) reward->text = std::to_string(2 * *fee);
    } else {
        engine::Debug::logError("Verses: no fee for tier " + std::to_string(tier));
    }
}

void Verses::Update() {
    i += kBarPerSecond * engine::Time::deltaTime();
    if (!filler) return;
    filler->fillAmount = std::clamp(i, 0.0f, 1.0f);
    if (filler->fillAmount >= kPlayAt && playButton) playButton->gameObject()->setActive(true);
}

void Verses::tick() {
    mtimer -= 1;
    if (timer) timer->text = std::to_string(mtimer);
}

engine::Sequence Verses::Timer() {
    if (mtimer <= 0) {
        mtimer = 0;
        if (timer) timer->text = std::to_string(mtimer);
        co_return;
    }
    for (int step = 0; step < static_cast<int>(std::size(kTickWaits)); ++step) {
        co_await engine::wait(kTickWaits[step]);
        tick();
        if (step == kRevealTick) {
            if (dullStar) dullStar->color = starColor;
            if (oppnentName) oppnentName->text = Profile::OpponentName();
        }
    }
}
