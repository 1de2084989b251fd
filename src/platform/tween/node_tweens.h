#pragma once
// Shortcuts that tween scene nodes and their components. Each tween's target (for
// KillTweensOf) is the object it animates: the node for transforms, the component for colour,
// alpha and fill. Tweens are not owned by nodes: deactivating a node does not stop them. Once
// the node or component is destroyed the tween writes nothing more and dies at its next
// update. A null object logs an error and gives an empty handle.
#include "platform/math/vec.h"
#include "platform/tween/tween.h"

namespace bb {

class Node;
class Graphic;
class Image;
class CanvasGroup;

// World position.
TweenHandle Move(Node* node, Vec3 end, float duration);
TweenHandle LocalMove(Node* node, Vec3 end, float duration);
// Anchored position (RectTransform).
TweenHandle AnchorMove(Node* node, Vec2 end, float duration);
TweenHandle Scale(Node* node, Vec3 end, float duration);
// Uniform scale on all three axes.
TweenHandle Scale(Node* node, float end, float duration);
// Local euler angles in degrees; the short way by default.
TweenHandle Rotate(Node* node, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle RotateBeyond360(Node* node, Vec3 end, float duration);
// Alpha of an image, raw image or text.
TweenHandle Fade(Graphic* graphic, float end, float duration);
TweenHandle Fade(CanvasGroup* group, float end, float duration);
// Fill amount of an image, in [0, 1].
TweenHandle Fill(Image* image, float end, float duration);
// Colour of an image, raw image or text, alpha included.
TweenHandle ColorTo(Graphic* graphic, Color end, float duration);

}  // namespace bb
