#pragma once
// The named-reference table a view part carries: each Variable names either an engine object
// (a node or a component, held weakly so it lapses with its object) or a data value stored as
// DataConverter text. Asking for a value as the wrong kind is a caller error
// (WrongVariableKind, a std::logic_error).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace bb {

enum class VariableType {
    Object = 0,       // a node or a component
    SceneObject = 1,  // a node
    Component = 2,
    Boolean = 3,
    Integer = 4,
    Float = 5,
    String = 6,
    Color = 7,
    Vector2 = 8,
    Vector3 = 9,
    Vector4 = 10,
};

class WrongVariableKind : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// An untyped value: empty (monostate) for none or a lapsed object.
using VariableValue = std::variant<std::monostate, Node*, Component*, bool, std::int32_t, float,
                                   std::string, Color, Vec2, Vec3, Vec4>;

class Variable {
  public:
    Variable() = default;
    Variable(std::string name, VariableType type) : _name(std::move(name)), _type(type) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    VariableType GetVariableType() const { return _type; }
    void SetVariableType(VariableType type) { _type = type; }
    // The C++ type the kind stands for: Node for SceneObject, Component for Component,
    // VariableValue (any engine object) for Object, the data type for the data kinds. An
    // out-of-range kind raises WrongVariableKind.
    std::type_index ValueType() const;

    // Raw stored forms.
    const std::string& DataValue() const { return _dataValue; }
    void SetDataValue(std::string text) { _dataValue = std::move(text); }
    void SetObjectValue(Node* node);
    void SetObjectValue(Component* component);
    void ClearObjectValue() { _object = {}; }

    // Object kinds: the live object or empty; data kinds: the decoded text; other kinds: empty.
    VariableValue GetValue() const;
    // Stores `value` when it fits the kind (an empty value clears an object kind); raises
    // WrongVariableKind otherwise.
    void SetValue(const VariableValue& value);

    // Typed read: Node*, a component type pointer (null when lapsed), or the data type of the
    // kind. Raises WrongVariableKind when T does not fit the kind or the stored object.
    template <class T>
    T GetValue() const;
    template <class T>
    void SetValue(const T& value) {
        SetValue(VariableValue(value));
    }

    // Points object references into a template at the matching nodes and components of its
    // copy (references outside the copied tree stay).
    void RemapAfterClone(const CloneMap& map);

  private:
    Node* LiveNode() const;
    Component* LiveComponent() const;
    [[noreturn]] void RaiseWrongKind(std::string_view wanted) const;

    std::string _name;
    VariableType _type = VariableType::Object;
    std::variant<std::monostate, std::weak_ptr<Node>, std::weak_ptr<Component>> _object;
    std::string _dataValue;
};

class VariableArray {
  public:
    VariableArray() = default;
    VariableArray(std::vector<Variable> variables) : _variables(std::move(variables)) {}
    operator const std::vector<Variable>&() const { return _variables; }

    const std::vector<Variable>& Variables() const { return _variables; }
    std::vector<Variable>& MutableVariables() { return _variables; }
    const Variable& operator[](std::size_t index) const { return _variables.at(index); }
    Variable& operator[](std::size_t index) { return _variables.at(index); }
    std::size_t Count() const { return _variables.size(); }

    // The first variable with exactly this name, or null.
    const Variable* Find(std::string_view name) const;
    // The untyped value of the first variable with this name; empty when there is none.
    VariableValue Get(std::string_view name) const;
    // The same value as T (see Variable::GetValue<T>); T{} when the name is missing.
    template <class T>
    T Get(std::string_view name) const {
        const Variable* v = Find(name);
        return v ? v->GetValue<T>() : T{};
    }

    void RemapAfterClone(const CloneMap& map);

  private:
    std::vector<Variable> _variables;
};

// ---- template implementation

namespace detail {
template <class T>
inline constexpr bool kIsComponentPointer =
    std::is_pointer_v<T>&& std::is_base_of_v<Component, std::remove_pointer_t<T>>;
}

template <class T>
T Variable::GetValue() const {
    if constexpr (std::is_same_v<T, Node*>) {
        if (_type != VariableType::SceneObject && _type != VariableType::Object) {
            RaiseWrongKind("a node");
        }
        if (std::holds_alternative<std::weak_ptr<Component>>(_object)) {
            RaiseWrongKind("a node");
        }
        return LiveNode();
    } else if constexpr (detail::kIsComponentPointer<T>) {
        if (_type != VariableType::Component && _type != VariableType::Object) {
            RaiseWrongKind("a component");
        }
        if (std::holds_alternative<std::weak_ptr<Node>>(_object)) {
            RaiseWrongKind("a component");
        }
        Component* c = LiveComponent();
        if (!c) {
            return nullptr;
        }
        auto* typed = dynamic_cast<T>(c);
        if (!typed) {
            RaiseWrongKind("another component type");
        }
        return typed;
    } else {
        VariableValue value = GetValue();
        if (const T* typed = std::get_if<T>(&value)) {
            return *typed;
        }
        RaiseWrongKind("another data kind");
    }
}

}  // namespace bb
