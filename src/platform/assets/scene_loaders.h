#pragma once
// Field readers for the scene's own components in view templates:
//   Image      {"sprite": "atlas/name", "color": "#RRGGBB(AA)", "imageType": "Simple|Sliced|
//               Tiled|Filled", "fillMethod": "Horizontal|Vertical|Radial90|Radial180|Radial360",
//               "fillOrigin": 0, "fillAmount": 1, "fillClockwise": true, "preserveAspect": false,
//               "raycastTarget": true, "nativeSize": false}
//   RawImage   {"color", "raycastTarget", "uvRect": [x, y, w, h]}
//   Text       {"text", "fontSize", "font", "color", "alignment": "UpperLeft".."LowerRight",
//               "lineSpacing", "richText", "bestFit", "horizontalOverflow": "Wrap|Overflow",
//               "verticalOverflow": "Truncate|Overflow", "raycastTarget"}
//   Button     {"interactable": true, "pressFeedback": false}
//   CanvasGroup {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}
//   DrawingLayer {"overrideSorting", "sortingOrder"}
// Every component also takes "enabled" (default true).
namespace bb {

void RegisterSceneComponentLoaders();

}  // namespace bb
