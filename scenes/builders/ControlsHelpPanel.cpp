#include "scenes/builders/ControlsHelpPanel.h"

#include "engine/core/Template.h"
#include "race/ControlsHelp.h"
#include "scenes/builders/MenuWidgets.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {

void buildControlsHelp(GameObject* canvas) {
    // The component starts once its widgets are in place.
    LifecycleBatch batch;
    Image* box = createImage(canvas, "controls help", {0, 230}, {1500, 330}, Color{0.06f, 0.08f, 0.14f, 0.85f});
    box->raycastTarget = false;
    auto* help = box->gameObject()->addComponent<ControlsHelp>();
    label(box, "title", "CONTROLS", 44, {0, 120}, {1400, 60}, Color::fromHex(0xffd966), TextAnchor::MiddleCenter, true);
    help->keysText = label(box, "keys", ControlsHelp::keysLine(), kSmallText, {0, 55}, {1440, 44});
    label(box, "pad", "PAD: right trigger gas   left trigger brake   left stick lean   START pause", kSmallText,
          {0, 5}, {1440, 44});
    label(box, "touch", "TOUCH: GAS and BRAKE in the bottom corners, < and > lean, II pauses", kSmallText, {0, -45},
          {1440, 44});
    button(box, "got it", "GOT IT", {0, -115}, {260, 70}, kPrimary, [help] { help->Close(); }, 32);
}

}  // namespace scenes
