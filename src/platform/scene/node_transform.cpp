// Node transform: local <-> anchored positions, rectangles and world matrices.
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/scene/version.h"

namespace bb {

namespace {

// A 3D affine transform: linear part m (row-major, column vectors) and translation t.
struct Mat34 {
    // The defaults form the identity. Nine linear floats followed by three for translation is also
    // the layout of Node's `_world` cache.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float t[3] = {0, 0, 0};

    Vec3 Apply(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t[0],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t[1],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t[2]};
    }
};

// The result applies `r` first, then `l`. With `l` scaling by 2 and moving by 10, an `r`
// translation of 5 ends up at 2 * 5 + 10 = 20.
Mat34 Multiply(const Mat34& l, const Mat34& r) {
    Mat34 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out.m[i][j] = l.m[i][0] * r.m[0][j] + l.m[i][1] * r.m[1][j] + l.m[i][2] * r.m[2][j];
        }
        out.t[i] = l.m[i][0] * r.t[0] + l.m[i][1] * r.t[1] + l.m[i][2] * r.t[2] + l.t[i];
    }
    return out;
}

bool Invert(const Mat34& a, Mat34& out) {
    const auto& m = a.m;
    // These first-row cofactors give the determinant and are used again as the first column of the
    // inverse.
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // Rotation leaves the determinant's size alone, so it is the product of the scales up the
    // tree; one zero scale is enough to fail. `out` is left untouched then.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    out.m[0][0] = c00 * inv;
    out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    out.m[1][0] = c01 * inv;
    out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    out.m[2][0] = c02 * inv;
    out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    for (int i = 0; i < 3; ++i) {
        // The inverse must send `a.t` back to the origin: with scale 2 and translation 10, the
        // linear part is 0.5 and the translation -5, so 10 maps to 0.
        out.t[i] = -(out.m[i][0] * a.t[0] + out.m[i][1] * a.t[1] + out.m[i][2] * a.t[2]);
    }
    return true;
}

// translate * Ry * Rx * Rz * scale: z turns first, then x, then y.
Mat34 Compose(Vec3 position, Vec3 euler, Vec3 scale) {
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(euler.x * kRad), sx = std::sin(euler.x * kRad);
    const float cy = std::cos(euler.y * kRad), sy = std::sin(euler.y * kRad);
    const float cz = std::cos(euler.z * kRad), sz = std::sin(euler.z * kRad);
    // With x and y at zero this is the plain 2D turn, counterclockwise with y up: z = 90 takes (1,
    // 0) to (0, 1).
    const float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    const float s[3] = {scale.x, scale.y, scale.z};
    Mat34 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Scaling whole columns applies the scale before the rotation, along the node's own
            // axes.
            out.m[i][j] = r[i][j] * s[j];
        }
    }
    out.t[0] = position.x;
    out.t[1] = position.y;
    out.t[2] = position.z;
    return out;
}

}  // namespace

// Lets the helpers above reach the node's stored fields.
class NodeTransformMath {
  public:
    static Mat34 Local(const Node& n) {
        return Compose(n.LocalPosition(), n._localRotation, n._localScale);
    }
    static Mat34 World(const Node& n) {
        // The cache is filled and read with memcpy, so both sides must have exactly the same size.
        static_assert(sizeof(Mat34) == sizeof(n._world));
        Mat34 world;
        const std::uint64_t version = SceneVersion();
        if (n._worldVersion == version) {
            std::memcpy(&world, n._world.data(), sizeof world);
            return world;
        }
        const Mat34 local = Local(n);
        // The recursion also refreshes the cache of each ancestor that is out of date, so siblings
        // read next at the same version need just one multiplication each.
        world = n._parent ? Multiply(World(*n._parent), local) : local;
        std::memcpy(n._world.data(), &world, sizeof world);
        n._worldVersion = version;
        return world;
    }
};

Vec2 Node::ParentSize() const {
    return _parent ? _parent->Size() : Vec2{};
}

Vec2 Node::AnchorReference() const {
    if (!_parent) {
        return {};
    }
    const Vec2 size = _parent->Size();
    const Vec2 pivot = _parent->_pivot;
    // The node's own pivot picks the point between the anchors, and the parent's pivot is the
    // origin. With both anchors at 1, a parent pivot of 0.5 and a parent width of 200, the
    // reference is (1 - 0.5) * 200 = 100.
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {(ax - pivot.x) * size.x, (ay - pivot.y) * size.y};
}

Vec3 Node::LocalPosition() const {
    // Derived on each call, so resizing the parent can shift the local position while
    // `_anchoredPosition` stays the same.
    const Vec2 p = AnchorReference() + _anchoredPosition;
    return {p.x, p.y, _positionZ};
}

void Node::SetLocalPosition(Vec3 position) {
    // With the reference at 100, a local x of 130 is stored as 30.
    const Vec2 anchored = position.xy() - AnchorReference();
    if (anchored == _anchoredPosition && position.z == _positionZ) {
        return;
    }
    _anchoredPosition = anchored;
    _positionZ = position.z;
    MarkSceneDirty();
}

void Node::SetLocalScale(Vec3 scale) {
    // The version is shared by the whole scene, so marking it dirty for an unchanged value would
    // make every node's cached matrix stale. The other setters compare first for the same reason.
    if (!(_localScale == scale)) {
        _localScale = scale;
        MarkSceneDirty();
    }
}

void Node::SetLocalRotation(Vec3 euler) {
    if (!(_localRotation == euler)) {
        _localRotation = euler;
        MarkSceneDirty();
    }
}

void Node::SetAnchoredPosition(Vec2 position) {
    if (!(_anchoredPosition == position)) {
        _anchoredPosition = position;
        MarkSceneDirty();
    }
}

void Node::SetSizeDelta(Vec2 size) {
    if (!(_sizeDelta == size)) {
        _sizeDelta = size;
        MarkSceneDirty();
    }
}

void Node::SetAnchorMin(Vec2 anchor) {
    if (!(_anchorMin == anchor)) {
        _anchorMin = anchor;
        MarkSceneDirty();
    }
}

void Node::SetAnchorMax(Vec2 anchor) {
    if (!(_anchorMax == anchor)) {
        _anchorMax = anchor;
        MarkSceneDirty();
    }
}

void Node::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    // Unchanged anchors change nothing on screen: no redraw for them.
    if (_anchorMin == anchorMin && _anchorMax == anchorMax)
        return;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    MarkSceneDirty();
}

void Node::SetPivot(Vec2 pivot) {
    if (!(_pivot == pivot)) {
        // The position is not compensated, so the rectangle moves around its pivot point. With
        // both anchors at one point, width 100 and no turn or scale, going from 0.5 to 0 moves the
        // left edge from -50 to 0.
        _pivot = pivot;
        MarkSceneDirty();
    }
}

Vec2 Node::Size() const {
    const Vec2 parent = ParentSize();
    // Anchors 0 and 1 with a sizeDelta of -20 under a parent 200 wide give 180. The parent's size
    // is worked out the same way, up to the root.
    return {_sizeDelta.x + (_anchorMax.x - _anchorMin.x) * parent.x,
            _sizeDelta.y + (_anchorMax.y - _anchorMin.y) * parent.y};
}

void Node::SetSize(Vec2 size) {
    const Vec2 parent = ParentSize();
    // Solves Size for sizeDelta: a width of 150 with anchors 0 and 1 under a parent 200 wide
    // stores -50.
    SetSizeDelta({size.x - (_anchorMax.x - _anchorMin.x) * parent.x,
                  size.y - (_anchorMax.y - _anchorMin.y) * parent.y});
}

Rect Node::LocalRect() const {
    const Vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Affine2 Node::WorldMatrix() const {
    const Mat34 w = NodeTransformMath::World(*this);
    // Passed column by column: the x axis, the y axis, then the translation, with the z terms
    // dropped.
    return {w.m[0][0], w.m[1][0], w.m[0][1], w.m[1][1], w.t[0], w.t[1]};
}

Vec3 Node::WorldPosition() const {
    const Mat34 w = NodeTransformMath::World(*this);
    return {w.t[0], w.t[1], w.t[2]};
}

void Node::SetWorldPosition(Vec3 position) {
    if (!_parent) {
        SetLocalPosition(position);
        return;
    }
    const Mat34 parent = NodeTransformMath::World(*_parent);
    Mat34 inverse;
    if (Invert(parent, inverse)) {
        SetLocalPosition(inverse.Apply(position));
        return;
    }
    // A flat parent (zero z scale) still places x and y.
    Affine2 flat{parent.m[0][0], parent.m[1][0], parent.m[0][1],
                 parent.m[1][1], parent.t[0],    parent.t[1]};
    Affine2 flatInverse;
    // If x and y cannot be inverted either, the node keeps its old position.
    if (flat.Inverse(flatInverse)) {
        const Vec2 local = flatInverse.Apply(position.xy());
        SetLocalPosition({local.x, local.y, _positionZ});
    }
}

Vec3 Node::LossyScale() const {
    Vec3 scale = _localScale;
    for (const Node* n = _parent; n; n = n->_parent) {
        // Multiplied per axis without regard to rotation, so under a turned parent with uneven
        // scale this differs from the axis lengths in the world matrix.
        scale = {scale.x * n->_localScale.x, scale.y * n->_localScale.y,
                 scale.z * n->_localScale.z};
    }
    return scale;
}

float Node::WorldRotationZ() const {
    float angle = _localRotation.z;
    for (const Node* n = _parent; n; n = n->_parent) {
        // The sum is not wrapped: 200 under 200 gives 400.
        angle += n->_localRotation.z;
    }
    return angle;
}

void Node::WorldCorners(Vec2 corners[4]) const {
    const Affine2 m = WorldMatrix();
    const Rect r = LocalRect();
    // The order follows the local rectangle, so on a turned or mirrored node the first corner need
    // not be the lowest or leftmost in the world.
    corners[0] = m.Apply({r.x, r.y});
    corners[1] = m.Apply({r.x, r.y + r.height});
    corners[2] = m.Apply({r.x + r.width, r.y + r.height});
    corners[3] = m.Apply({r.x + r.width, r.y});
}

bool Node::WorldToLocal(Vec2 world, Vec2& local) const {
    Affine2 inverse;
    // On failure `local` is not written, so callers have to check the result first.
    if (!WorldMatrix().Inverse(inverse)) {
        return false;
    }
    local = inverse.Apply(world);
    return true;
}

bool Node::ContainsWorldPoint(Vec2 point) const {
    Vec2 local;
    // The order of the test matters: `local` is read only after a successful conversion, and a
    // node with a degenerate transform contains no point.
    return WorldToLocal(point, local) && LocalRect().Contains(local);
}

}  // namespace bb
