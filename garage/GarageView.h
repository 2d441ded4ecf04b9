#pragma once
// GarageView: on a garage screen, lets the showroom show: while any garage screen is enabled the
// `cover` (the menu's backdrop over the 3D view) is hidden, and it comes back when the last closes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GarageView : public engine::Component {
public:
    engine::Ref<engine::GameObject> cover;

    // Sets the cover, hiding it at once if this screen is already open.
    void setCover(engine::GameObject* object);

    void OnEnable() override;
    void OnDisable() override;

    static int openViews();

private:
    bool counted_ = false;
};
