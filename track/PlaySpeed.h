#pragma once
// PlaySpeed: a marker volume; the bike passing changes nothing.
#include "track/TrackVolume.h"

class PlaySpeed : public track::TrackVolume {
protected:
    void onEnter(engine::Collider*) override {}
};
