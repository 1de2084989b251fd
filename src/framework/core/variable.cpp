/*
 * Stores a named value whose kind decides where it lives: nodes and components as weak references
 * in _object, the other kinds as encoded text in _dataValue. GetValue and SetValue both choose by
 * _type, and SetValue throws WrongVariableKind for a value of another type, so the text it writes
 * is in the form GetValue decodes. VariableArray finds variables by name and passes the remapping
 * after a clone on to each of them.
 */
#include "framework/core/variable.h"

#include <fmt/format.h>

#include "framework/core/data_converter.h"

namespace bb {

std::type_index Variable::ValueType() const {
    switch (_type) {
        case VariableType::Object:
            // An Object can hold a node or a component, so the type reported is the variant
            // itself.
            return typeid(VariableValue);
        case VariableType::Component:
            return typeid(Component);
        case VariableType::SceneObject:
            return typeid(Node);
        case VariableType::Boolean:
            return typeid(bool);
        case VariableType::Integer:
            return typeid(std::int32_t);
        case VariableType::Float:
            return typeid(float);
        case VariableType::String:
            return typeid(std::string);
        case VariableType::Color:
            return typeid(Color);
        case VariableType::Vector2:
            return typeid(Vec2);
        case VariableType::Vector3:
            return typeid(Vec3);
        case VariableType::Vector4:
            return typeid(Vec4);
    }
    // Reached only when _type holds a number that matches no case.
    throw WrongVariableKind(
        fmt::format("variable \"{}\": unsupported kind {}", _name, static_cast<int>(_type)));
}

void Variable::SetObjectValue(Node* node) {
    if (!node) {
        _object = {};
        return;
    }
    // Only a weak reference is kept, so a variable does not extend the life of its target.
    _object = node->Weak();
}

void Variable::SetObjectValue(Component* component) {
    if (!component) {
        _object = {};
        return;
    }
    _object = WeakOf(component);
}

Node* Variable::LiveNode() const {
    const auto* weak = std::get_if<std::weak_ptr<Node>>(&_object);
    if (!weak) {
        return nullptr;
    }
    auto node = weak->lock();
    // The lock can succeed on a node already marked destroyed while something still owns it, hence
    // the second test. The raw pointer returned is borrowed: the local owner ends here, so callers
    // must not keep it.
    return node && !node->IsDestroyed() ? node.get() : nullptr;
}

Component* Variable::LiveComponent() const {
    const auto* weak = std::get_if<std::weak_ptr<Component>>(&_object);
    if (!weak) {
        return nullptr;
    }
    auto c = weak->lock();
    // A component counts as live only while it sits on a live node, so a detached one reads as
    // null too.
    if (!c || c->IsDestroyed() || !c->GetNode() || c->GetNode()->IsDestroyed()) {
        return nullptr;
    }
    return c.get();
}

void Variable::RaiseWrongKind(std::string_view wanted) const {
    throw WrongVariableKind(fmt::format("variable \"{}\" of kind {} read as {}", _name,
                                        static_cast<int>(_type), wanted));
}

VariableValue Variable::GetValue() const {
    switch (_type) {
        case VariableType::Object:
        case VariableType::SceneObject:
        case VariableType::Component:
            // _object holds one kind of reference at a time, so at most one of these two lookups
            // succeeds. A destroyed target gives the same empty value as a reference that was
            // never set.
            if (Node* node = LiveNode()) {
                return node;
            }
            if (Component* c = LiveComponent()) {
                return c;
            }
            return {};
        case VariableType::Boolean:
            return DataConverter::ToBoolean(_dataValue);
        case VariableType::Integer:
            return DataConverter::ToInt32(_dataValue);
        case VariableType::Float:
            return DataConverter::ToSingle(_dataValue);
        case VariableType::String:
            return DataConverter::ToString(_dataValue);
        case VariableType::Color:
            return DataConverter::ToColor(_dataValue);
        case VariableType::Vector2:
            return DataConverter::ToVector2(_dataValue);
        case VariableType::Vector3:
            return DataConverter::ToVector3(_dataValue);
        case VariableType::Vector4:
            return DataConverter::ToVector4(_dataValue);
    }
    // A kind that matches no case reads as empty here, whereas ValueType throws for it.
    return {};
}

void Variable::SetValue(const VariableValue& value) {
    switch (_type) {
        case VariableType::Object:
        case VariableType::SceneObject:
        case VariableType::Component: {
            // An empty value clears a reference kind; for the encoded kinds below it is a mismatch
            // and throws.
            if (std::holds_alternative<std::monostate>(value)) {
                _object = {};
                return;
            }
            // Object accepts both pointer types, SceneObject only nodes and Component only
            // components. A null pointer of an accepted type clears the reference.
            const bool nodeOk = _type != VariableType::Component;
            const bool componentOk = _type != VariableType::SceneObject;
            if (auto* node = std::get_if<Node*>(&value); node && nodeOk) {
                SetObjectValue(*node);
                return;
            }
            if (auto* c = std::get_if<Component*>(&value); c && componentOk) {
                SetObjectValue(*c);
                return;
            }
            RaiseWrongKind("the value given");
        }
        default:
            break;
    }
    // The type_identity argument carries no data; it only lets V be deduced at the call. The match
    // is exact, with no numeric conversion: an int32 given to a Float variable throws and leaves
    // the old text in place.
    auto encode = [&]<class V>(std::type_identity<V>) {
        if (const V* typed = std::get_if<V>(&value)) {
            _dataValue = DataConverter::GetString(*typed);
            return;
        }
        RaiseWrongKind("the value given");
    };
    switch (_type) {
        case VariableType::Boolean:
            return encode(std::type_identity<bool>{});
        case VariableType::Integer:
            return encode(std::type_identity<std::int32_t>{});
        case VariableType::Float:
            return encode(std::type_identity<float>{});
        case VariableType::String:
            return encode(std::type_identity<std::string>{});
        case VariableType::Color:
            return encode(std::type_identity<Color>{});
        case VariableType::Vector2:
            return encode(std::type_identity<Vec2>{});
        case VariableType::Vector3:
            return encode(std::type_identity<Vec3>{});
        case VariableType::Vector4:
            return encode(std::type_identity<Vec4>{});
        default:
            // The reference kinds have returned or thrown above, so only a kind that matches no
            // case gets here.
            RaiseWrongKind("the value given");
    }
}

void Variable::RemapAfterClone(const CloneMap& map) {
    if (auto* weak = std::get_if<std::weak_ptr<Node>>(&_object)) {
        // The locked pointer keeps the source alive during the lookup. SetObjectValue then
        // overwrites _object, which weak points into, so weak must not be read afterwards. An
        // expired reference is left as it is.
        if (auto node = weak->lock()) {
            SetObjectValue(map.Map(node.get()));
        }
    } else if (auto* weakC = std::get_if<std::weak_ptr<Component>>(&_object)) {
        if (auto c = weakC->lock()) {
            SetObjectValue(map.Map(c.get()));
        }
    }
}

const Variable* VariableArray::Find(std::string_view name) const {
    for (const Variable& v : _variables) {
        if (v.Name() == name) {
            // The first of several equal names wins. The pointer leads into _variables, so it
            // holds only while that container is unchanged.
            return &v;
        }
    }
    return nullptr;
}

VariableValue VariableArray::Get(std::string_view name) const {
    const Variable* v = Find(name);
    // An unknown name and a cleared reference both give an empty value; Find tells them apart.
    return v ? v->GetValue() : VariableValue{};
}

void VariableArray::RemapAfterClone(const CloneMap& map) {
    for (Variable& v : _variables) {
        v.RemapAfterClone(map);
    }
}

}  // namespace bb
