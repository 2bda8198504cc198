// UI type registration: every field a scene file or a script may name.
#include "engine/ui/ui_types.h"

#include "engine/core/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/shadow.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace engine {

// Each statement builds one type's table. Field binds a name to a data member, while Property
// binds it to a getter and a setter, so a write by name goes through the setter. The strings are
// what scenes and scripts spell, so renaming a C++ member leaves them valid, while changing a
// string breaks whatever uses it. Graphic has to stay ahead of UiImage, which derives from it,
// just as the core types have to come before RectTransform.
void RegisterUiTypes() {
    // Every entry has a setter, so a write by name takes the same path as a call from C++ code. A
    // new layout value that needs work on change belongs here as a Property, not as a Field.
    RegisterType<RectTransform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Property("localEulerAngles", &RectTransform::localEulerAnglesValue,
                  &RectTransform::SetLocalEulerAnglesValue);

    // All of these are plain members, so no setter is named for a change to any of them.
    RegisterType<Canvas>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);

    // Only alpha names a setter; the three switches are bound straight to their members.
    RegisterType<CanvasGroup>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // These two belong to the base class, and UiImage below does not list them again.
    RegisterType<Graphic>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);

    // The text entry is a plain member here, unlike the entry of the same name on InputField,
    // which goes through SetText.
    RegisterType<Text>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);

    // The explicit name replaces the class name, so a scene asks for "Image" and not "UiImage".
    // The keys type and imageType are bound to one member: setting either changes both, and the
    // later write wins. The fill amount has to be a Property because its member is private and
    // SetFillAmount keeps it within 0..1.
    RegisterType<UiImage>("Image")
        .Field("sprite", &UiImage::sprite)
        .Field("type", &UiImage::type)
        // Scene files spell it imageType: a component's "type" key is its class name.
        .Field("imageType", &UiImage::type)
        .Field("border", &UiImage::border)
        .Field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier)
        .Field("fillCenter", &UiImage::fillCenter)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("fillClockwise", &UiImage::fillClockwise)
        .Property("fillAmount", &UiImage::fillAmount, &UiImage::SetFillAmount)
        .Field("preserveAspect", &UiImage::preserveAspect);

    // A registration without entries still makes the type known; it just publishes no fields of
    // its own.
    RegisterType<RectMask2D>();

    RegisterType<HorizontalLayoutGroup>().Field("spacing", &HorizontalLayoutGroup::spacing);

    RegisterType<ScrollRect>()
        .Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("velocity", &ScrollRect::velocity);

    // The picture's key is texture here but sprite on Image, so the two types do not share a
    // spelling.
    RegisterType<RawImage>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);

    // The outline look is a field of Shadow, not a type of its own in this list.
    RegisterType<Shadow>()
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("outline", &Shadow::outline);

    // The name interactable also appears on CanvasGroup; the two are separate members, and setting
    // one does not write the other.
    RegisterType<Selectable>()
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressScale", &Selectable::pressScale);

    RegisterType<Button>();

    // Writing isOn runs SetIsOn, while graphic is only a reference set directly.
    RegisterType<Toggle>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Field("graphic", &Toggle::graphic);

    // Only value goes through a setter. A write to minValue, maxValue or wholeNumbers names no
    // setter, so it does not by itself pass the current value through SetValue.
    RegisterType<Slider>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValue);

    // The content goes through SetText; the limit, the switches and the caret settings are plain
    // members.
    RegisterType<InputField>()
        .Property("text", &InputField::text, &InputField::SetText)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Field("showSystemKeyboard", &InputField::showSystemKeyboard)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretBlinkRate", &InputField::caretBlinkRate);

    RegisterType<EventTrigger>();
}

}  // namespace engine
