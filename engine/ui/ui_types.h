// Registration of the UI component types and their published fields.
// Depends on: the UI module; call after RegisterCoreTypes (RectTransform
// derives from Transform) and RegisterRenderTypes (Canvas.worldCamera).
#pragma once

namespace engine {

/// Registers RectTransform, Canvas, CanvasGroup, Graphic, Text, Image,
/// RawImage, Shadow, Selectable, Button, Toggle, Slider, InputField and EventTrigger.
void RegisterUiTypes();

}  // namespace engine
