/*
 * Assembles widgets from plain objects, images and texts. The builders rest on createUiObject,
 * which makes the object and its rectangle; they then add graphics, add the behaviour component
 * and hand it references to its child parts. Sliders and scroll bars are laid out once at the end,
 * after those references are set. The scroll view reuses createScrollbar and re-anchors the bar to
 * an edge.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/RectMask.h"

namespace engine {

namespace {
constexpr float kScrollbarThickness = 24;  // layout units

template <class T>
T* addWidget(RectTransform* rt) {
    return rt->gameObject()->addComponent<T>();
}
}  // namespace

// No parent is passed, so the object is a root. The RectTransform goes on before the Canvas, so
// the canvas finds a rectangle on its object from the start.
Canvas* createCanvas(const std::string& name, int sortOrder) {
    GameObject* o = GameObject::create(name);
    o->addComponent<RectTransform>();
    Canvas* c = o->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

// A null parent.transform makes a root object. The anchors and pivot keep their defaults; callers
// that need another placement change them on the returned rectangle.
RectTransform* createUiObject(UiParent parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::create(name, parent.transform);
    RectTransform* rt = o->addComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Image* createPanel(UiParent parent, const std::string& name, Color color) {
    RectTransform* rt = createUiObject(parent, name);
    // Replaces the default 100 by 100 size, so the panel follows its parent's size.
    rt->stretch();
    Image* image = addWidget<Image>(rt);
    image->color = color;
    return image;
}

Image* createImage(UiParent parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
    Image* image = addWidget<Image>(createUiObject(parent, name, position, size));
    image->color = color;
    return image;
}

Image* createSpriteImage(UiParent parent, const std::string& name, const Sprite& sprite, Vector2 position) {
    Image* image = addWidget<Image>(createUiObject(parent, name, position));
    image->sprite = sprite;
    // Must come after the sprite is set, since the size is taken from it; until then the rectangle
    // has the default 100 by 100.
    image->setNativeSize();
    return image;
}

Text* createText(UiParent parent, const std::string& name, const std::string& content, int fontSize,
                 Vector2 position, Vector2 size, TextAnchor alignment) {
    Text* text = addWidget<Text>(createUiObject(parent, name, position, size));
    text->text = content;
    text->fontSize = fontSize;
    text->alignment = alignment;
    return text;
}

Button* createButton(UiParent parent, const std::string& name, const std::string& label, Vector2 position,
                     Vector2 size, int fontSize) {
    RectTransform* rt = createUiObject(parent, name, position, size);
    Image* face = addWidget<Image>(rt);
    face->color = uistyle::kButton;
    Button* button = addWidget<Button>(rt);
    button->targetGraphic = face;
    if (!label.empty()) {
        // The zero position and size are placeholders: stretch() on the next line ties the label
        // to the button's rectangle.
        Text* text = createText(rt, "Text", label, fontSize, {0, 0}, {0, 0});
        text->rectTransform()->stretch();
        text->color = uistyle::kLabel;
    }
    return button;
}

Slider* createSlider(UiParent parent, const std::string& name, Vector2 position, Vector2 size, bool withHandle) {
    RectTransform* rt = createUiObject(parent, name, position, size);
    Image* track = addWidget<Image>(rt);
    track->color = uistyle::kTrack;
    Slider* slider = addWidget<Slider>(rt);

    RectTransform* fillArea = createUiObject(rt, "Fill Area");
    fillArea->stretch();
    Image* fill = createPanel(fillArea, "Fill", uistyle::kFill);
    // Presses on the fill fall through to the track image, which sits on the slider's own object.
    fill->raycastTarget = false;
    slider->fillRect = fill->rectTransform();

    // Created after the fill area, so the handle is drawn over the fill. Without a handle the fill
    // becomes the target graphic instead.
    if (withHandle) {
        RectTransform* slide = createUiObject(rt, "Handle Slide Area");
        slide->stretch();
        // The handle is as wide as the slider is high: a 400 by 40 slider gets a handle 40 wide.
        // Its zero height is an offset from anchors that setAnchorsAlong spreads across the whole
        // other axis.
        Image* handle = createImage(slide, "Handle", {0, 0}, {size.y, 0}, uistyle::kHandle);
        slider->handleRect = handle->rectTransform();
        slider->targetGraphic = handle;
    } else {
        slider->targetGraphic = fill;
    }
    // Needs fillRect and handleRect in place, so that the parts already match the starting value
    // when the caller gets the slider.
    slider->updateLayout();
    return slider;
}

Scrollbar* createScrollbar(UiParent parent, const std::string& name, Vector2 position, Vector2 size,
                           UiDirection direction) {
    RectTransform* rt = createUiObject(parent, name, position, size);
    Image* track = addWidget<Image>(rt);
    track->color = uistyle::kTrack;
    Scrollbar* bar = addWidget<Scrollbar>(rt);
    // The direction and the handle are both set before updateLayout() below, so the first layout
    // runs along the right axis.
    bar->direction = direction;
    RectTransform* slide = createUiObject(rt, "Sliding Area");
    slide->stretch();
    Image* handle = createPanel(slide, "Handle", uistyle::kHandle);
    bar->handleRect = handle->rectTransform();
    bar->targetGraphic = handle;
    bar->updateLayout();
    return bar;
}

InputField* createInputField(UiParent parent, const std::string& name, const std::string& placeholder,
                             Vector2 position, Vector2 size, int fontSize) {
    RectTransform* rt = createUiObject(parent, name, position, size);
    Image* face = addWidget<Image>(rt);
    face->color = uistyle::kField;
    InputField* field = addWidget<InputField>(rt);
    field->targetGraphic = face;
    // The inset grows with the font: size 40 leaves 16 units free at the left and right. The hint
    // and the text use the same inset and alignment, so typed characters start where the hint did.
    const float inset = fontSize * 0.4f;
    Text* hint = createText(rt, "Placeholder", placeholder, fontSize, {0, 0}, {0, 0}, TextAnchor::MiddleLeft);
    hint->rectTransform()->stretch(inset, 0, inset, 0);
    hint->color = uistyle::kPlaceholder;
    hint->raycastTarget = false;
    hint->wrap = false;
    Text* text = createText(rt, "Text", "", fontSize, {0, 0}, {0, 0}, TextAnchor::MiddleLeft);
    text->rectTransform()->stretch(inset, 0, inset, 0);
    text->color = uistyle::kLabel;
    // Neither text takes raycasts, so a press anywhere on the field lands on the face image, on
    // the InputField's own object.
    text->raycastTarget = false;
    text->wrap = false;
    field->placeholder = hint;
    field->textComponent = text;
    return field;
}

ScrollRect* createScrollView(UiParent parent, const std::string& name, Vector2 position, Vector2 size,
                             bool horizontal) {
    RectTransform* rt = createUiObject(parent, name, position, size);
    Image* back = addWidget<Image>(rt);
    back->color = Color{0, 0, 0, 0};  // invisible, but takes the drags over empty parts
    ScrollRect* scroll = addWidget<ScrollRect>(rt);
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;

    RectTransform* viewport = createUiObject(rt, "Viewport");
    // stretch() takes its insets as left, bottom, right, top. The viewport gives up 24 units at
    // the edge where the bar goes, so the bar never covers the content.
    if (horizontal)
        viewport->stretch(0, kScrollbarThickness, 0, 0);
    else
        viewport->stretch(0, 0, kScrollbarThickness, 0);
    viewport->gameObject()->addComponent<RectMask>();
    RectTransform* content = createUiObject(viewport, "Content");
    // The content starts at the list's beginning: the left edge (or the top for a vertical list).
    if (horizontal) {
        // Anchored to the left edge over the full height, so sizeDelta.x is the content's width
        // and its zero y means the viewport's height. The vertical case mirrors this from the top
        // edge. Either way the content starts as long as the viewport.
        content->setAnchors({0, 0}, {0, 1});
        content->pivot = {0, 0.5f};
        content->sizeDelta = {size.x, 0};
    } else {
        content->setAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, size.y};
    }
    content->anchoredPosition = {0, 0};
    scroll->viewport = viewport;
    scroll->content = content;

    // The zero position and size are replaced below, once the bar is anchored to its edge. Its
    // pivot lies on that edge, so the 24 units of thickness extend inwards.
    Scrollbar* bar = createScrollbar(rt, "Scrollbar", {0, 0}, {0, 0},
                                     horizontal ? UiDirection::LeftToRight : UiDirection::BottomToTop);
    RectTransform* barRect = bar->rectTransform();
    if (horizontal) {
        barRect->setAnchors({0, 0}, {1, 0});
        barRect->pivot = {0.5f, 0};
        barRect->sizeDelta = {0, kScrollbarThickness};
        scroll->horizontalScrollbar = bar;
    } else {
        barRect->setAnchors({1, 0}, {1, 1});
        barRect->pivot = {1, 0.5f};
        barRect->sizeDelta = {kScrollbarThickness, 0};
        scroll->verticalScrollbar = bar;
    }
    barRect->anchoredPosition = {0, 0};
    return scroll;
}

}  // namespace engine
