#include "scenes/builders/ControlsHelpPanel.h"

#include "engine/core/Template.h"
#include "race/ControlsHelp.h"
#include "scenes/builders/MenuWidgets.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {

GameObject* buildControlsHelp(GameObject* canvas) {
    // The component starts once its widgets are in place.
    LifecycleBatch batch;
    // Between the corner controls, under the bike: the ride stays in view.
    Image* box = createImage(canvas, "controls help", {0, 0}, {900, 260}, Color{0.06f, 0.08f, 0.14f, 0.85f});
    box->rectTransform()->anchorAt({0.5f, 0});
    box->rectTransform()->anchoredPosition = {0, 150};
    box->raycastTarget = false;
    auto* help = box->gameObject()->addComponent<ControlsHelp>();
    help->keysText = label(box, "keys", ControlsHelp::keysLine(), kSmallText, {0, 72}, {860, 80});
    label(box, "pad", "PAD: triggers gas and brake, left stick lean, START pause", kSmallText, {0, 7}, {860, 40});
    label(box, "touch", "TOUCH: GAS and BRAKE buttons, < and > lean, II pause", kSmallText, {0, -35}, {860, 40});
    button(box, "got it", "GOT IT", {0, -95}, {220, 56}, kPrimary, [help] { help->Close(); }, 28);
    return box->gameObject();
}

}  // namespace scenes
