/*
 * Builds the race overlay in code: touch controls, two message texts and four panels under one
 * canvas. The texts and panels are stored in the GameController1 passed in, which is how the race
 * reaches them later. Texts start empty and panels start inactive, so at first only the controls
 * can be seen. The touch controls are not stored; they act through named input axes.
 */
#include "scenes/RaceScreen.h"

#include "engine/core/Transform.h"
#include "engine/input/AxisTouchButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/GameController1.h"

using namespace engine;

namespace scenes {
namespace {

// A null parent puts the object at the scene root, as for the canvas. The RectTransform is added
// at once because the callers look it up or stretch it straight away.
GameObject* uiObject(const char* name, GameObject* parent) {
    GameObject* o = GameObject::create(name, parent ? parent->transform() : nullptr);
    o->addComponent<RectTransform>();
    return o;
}

Text* addText(GameObject* o, const char* content, int size, Color color) {
    auto* t = o->addComponent<Text>();
    t->text = content;
    t->fontSize = size;
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    // Captions lie over the touch controls, so they must not catch the touch themselves.
    t->raycastTarget = false;
    return t;
}

// A round control in a screen corner that holds a virtual axis while pressed.
void control(GameObject* parent, const char* name, Vector2 anchor, Vector2 offset, const char* axis, float value,
             const char* label) {
    GameObject* o = uiObject(name, parent);
    auto* rt = o->getComponent<RectTransform>();
    // The offset counts from the anchored corner, so controls on the right side need a negative x
    // to stay on the screen.
    rt->anchorAt(anchor);
    rt->anchoredPosition = offset;
    rt->sizeDelta = {170, 170};
    auto* img = o->addComponent<Image>();
    img->color = Color{1, 1, 1, 0.28f};
    auto* button = o->addComponent<AxisTouchButton>();
    // Two controls share each axis with opposite values: brake holds "Vertical" at -1 and throttle
    // holds it at 1. The names must match the axes the bike's input reads.
    button->axis = axis;
    button->value = value;
    GameObject* caption = uiObject("label", o);
    caption->getComponent<RectTransform>()->stretch();
    addText(caption, label, 40, Color{1, 1, 1, 0.85f});
}

// A panel: a dimmed screen with a box in the middle, or (without dimming) a box alone at
// `offset` from the screen centre.
GameObject* panel(GameObject* canvas, const char* name, const char* title, Color tint, bool dim = true,
                  Vector2 size = {900, 420}, Vector2 offset = {0, 0}, int titleSize = 72) {
    GameObject* p = uiObject(name, canvas);
    p->getComponent<RectTransform>()->stretch();
    // The dimming image sits on the stretched outer object, so it covers the whole screen. A panel
    // without it leaves the rest of the screen as it was.
    if (dim) p->addComponent<Image>()->color = Color{0, 0, 0, 0.55f};
    GameObject* box = uiObject("box", p);
    auto* rt = box->getComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = offset;
    box->addComponent<Image>()->color = tint;
    GameObject* heading = uiObject("title", box);
    heading->getComponent<RectTransform>()->stretch(20, 20, 20, 20);
    addText(heading, title, titleSize, Color::white());
    // Hidden as the last step, once the box and title exist. Showing the panel takes one setActive
    // on the returned outer object, which brings its children along.
    p->setActive(false);
    return p;
}

}  // namespace

void buildRaceScreen(GameController1& controller) {
    GameObject* canvas = uiObject("Race Canvas", nullptr);
    canvas->addComponent<Canvas>();

    GameObject* buttons = uiObject("mobile buttons", canvas);
    buttons->getComponent<RectTransform>()->stretch();
    // Neighbouring controls are 200 apart (130 and 330) and 170 wide, which leaves a gap of 30
    // between them.
    control(buttons, "brake", {0, 0}, {130, 130}, "Vertical", -1, "BRAKE");
    control(buttons, "throttle", {1, 0}, {-130, 130}, "Vertical", 1, "GAS");
    control(buttons, "left", {0, 0}, {330, 130}, "Horizontal", -1, "<");
    control(buttons, "right", {1, 0}, {-330, 130}, "Horizontal", 1, ">");

    GameObject* win = uiObject("win text", canvas);
    win->getComponent<RectTransform>()->stretch(100, 200, 100, 200);
    controller.wintxt = addText(win, "", 64, Color::fromHex(0xffe14a));
    GameObject* crashed = uiObject("crash text", canvas);
    crashed->getComponent<RectTransform>()->stretch(100, 300, 100, 300);
    controller.crashtxt = addText(crashed, "", 56, Color::white());

    // The fail box is 420 high, so it reaches 210 above the centre. The offer is 120 high and
    // centred at 420, so it starts at 360 and both can show together without overlapping.
    controller.youLose = panel(canvas, "you lose", "YOU LOSE", Color::fromHex(0x8a1c1c, 0.95f));
    controller.resetPanel = panel(canvas, "reset panel", "CONTINUE FROM CHECKPOINT?", Color::fromHex(0x1c4f8a, 0.95f));
    controller.levelFail = panel(canvas, "level failed", "LEVEL FAILED", Color::fromHex(0x8a1c1c, 0.95f));
    // The offer shows with the fail panel, above its dimming.
    controller.inappPop =
        panel(canvas, "in-app offer", "GET MORE BIKES", Color::fromHex(0x3a2a6a, 0.95f), false, {620, 120}, {0, 420}, 48);

}

}  // namespace scenes
