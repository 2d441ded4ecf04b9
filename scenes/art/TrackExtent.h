#pragma once
// TrackExtent: where a level's track runs, read from the outlines of its solid pieces, so the
// backdrop can be laid under and beside a track of any length and height.
#include <vector>

#include "engine/core/MathTypes.h"

namespace scenes {

class TrackExtent {
public:
    // `outlines`: each solid piece's outline in the x/y plane; `depth`: the track's width in z.
    TrackExtent(const std::vector<std::vector<engine::Vector2>>& outlines, float depth);

    float firstX() const { return firstX_; }
    float lastX() const { return lastX_; }
    float depth() const { return depth_; }
    // The ground line under the track at x: the bottom of the lowest nearby piece (never more
    // than a few metres under its top; planks and thin ledges do not count, the ground passes
    // under them). Beyond the ends every line keeps the end's height.
    float floorAt(float x) const;
    // The track's riding surface at x (the lowest where pieces stack), or the floor over a gap.
    float surfaceAt(float x) const;
    // The floor line smoothed over about a hundred metres, for the far backdrop.
    float farFloorAt(float x) const;
    float lowestFloor() const;

    static constexpr float kStep = 5.0f;  // metres between samples of the ground line

private:
    float sample(const std::vector<float>& line, float x) const;

    float firstX_ = 0, lastX_ = 0, depth_ = 5;
    std::vector<float> floor_, surface_, farFloor_;
};

}  // namespace scenes
