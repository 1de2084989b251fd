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
//   Animator   {"states": [...], "default", "transitions": [...]} (see the loader), or
//              {"preset": "popup", "target": "path"}: the standard popup open/close (0.3 s pop-in
//              firing "open_end", 0.2 s shrink-and-fade firing "close_end", on the "Open" and
//              "Close" triggers), scaling and fading the node at "target" ("" = this node; its
//              fade needs a CanvasGroup there)
//   Skeletal   {"clips": [{"name", "duration"}], "sprite", "color"}
// Every component also takes "enabled" (default true).
namespace bb {

void RegisterSceneComponentLoaders();

}  // namespace bb
