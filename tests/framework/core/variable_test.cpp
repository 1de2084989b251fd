/*
 * Checks that a Variable hands back what was stored in it, whether encoded text for plain data or
 * a reference to a node or component. Data values pass through DataConverter text on the way in
 * and are decoded by the typed getters, while a request for the wrong type throws
 * WrongVariableKind. VariableArray adds lookup by name on top of that. The later tests follow
 * references past the death of their target, and through the copying of a template, where a
 * CloneMap redirects them.
 */
#include "framework/core/variable.h"

#include <gtest/gtest.h>

#include "framework/core/data_converter.h"
#include "platform/scene/node.h"

namespace bb {
namespace {

// Clone goes through the copy constructor, so value travels with the copy when the owning node is
// instantiated.
class Marker : public Component {
  public:
    int value = 0;
    const char* TypeName() const override { return "Marker"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Marker>(*this); }
};
// Serves as the wrong component type when a reference to a Marker is read back.
class OtherMarker : public Component {
  public:
    const char* TypeName() const override { return "OtherMarker"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<OtherMarker>(*this);
    }
};

// Sets the raw encoded text directly instead of going through SetValue, so a test can plant text
// that no typed write produced, such as an empty string.
Variable Data(std::string name, VariableType type, std::string text) {
    Variable v(std::move(name), type);
    v.SetDataValue(std::move(text));
    return v;
}

TEST(VariableArray, GetReturnsTheFirstVariableOfAName) {
    VariableArray table(std::vector<Variable>{
        Data("count", VariableType::Integer, DataConverter::GetString(3)),
        Data("count", VariableType::Integer, DataConverter::GetString(9)),
        Data("title", VariableType::String, DataConverter::GetString("hi")),
    });
    // Duplicate names are allowed and lookup stops at the first match, giving 3. The second
    // "count", holding 9, is still there and is reached by index below.
    EXPECT_EQ(table.Get<std::int32_t>("count"), 3);
    EXPECT_EQ(std::get<std::int32_t>(table.Get("count")), 3);
    EXPECT_EQ(table.Get<std::string>("title"), "hi");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(table.Get("Title")));  // exact names
    EXPECT_EQ(table.Get<Node*>("missing"), nullptr);
    EXPECT_EQ(table[1].GetValue<std::int32_t>(), 9);
    // The table can be bound as a plain vector of variables, and that view keeps duplicates, so
    // the size is 3 and not 2.
    const std::vector<Variable>& plain = table;
    EXPECT_EQ(plain.size(), 3u);
}

TEST(Variable, EmptyTextReadsAsTheKindsDefault) {
    // Empty text is accepted as "not set" and does not throw. The default is not always zero: a
    // colour reads as white.
    EXPECT_EQ(Data("f", VariableType::Float, "").GetValue<float>(), 0.0f);
    EXPECT_EQ(Data("c", VariableType::Color, "").GetValue<Color>(), Color::White());
    EXPECT_EQ(Data("b", VariableType::Boolean, "").GetValue<bool>(), false);
    EXPECT_EQ(Data("v", VariableType::Vector3, "").GetValue<Vec3>(), Vec3{});
}

TEST(Variable, SetValueEncodesAndRejectsTheWrongKind) {
    Variable v("speed", VariableType::Float);
    v.SetValue(2.5f);
    EXPECT_EQ(v.DataValue(), DataConverter::GetString(2.5f));
    EXPECT_EQ(v.GetValue<float>(), 2.5f);
    // Kinds must match exactly. The integer 2 is not widened to 2.0f, and reading the float as an
    // integer is refused in the same way.
    EXPECT_THROW(v.SetValue(std::int32_t{2}), WrongVariableKind);
    EXPECT_THROW(v.GetValue<std::int32_t>(), WrongVariableKind);
    EXPECT_THROW(v.GetValue<Node*>(), WrongVariableKind);
    EXPECT_EQ(v.GetValue<float>(), 2.5f);  // a refused write leaves the value alone

    Variable color("tint", VariableType::Color);
    color.SetValue(Color{0.5f, 0.25f, 0, 1});
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(color.GetValue<Color>(), (Color{0.5f, 0.25f, 0, 1}));
}

TEST(Variable, ObjectReferencesAreTypedAndLapse) {
    auto root = Node::CreateDetached("root");
    auto child = Node::CreateDetached("child");
    auto* marker = child->AddComponent<Marker>();

    Variable nodeVar("node", VariableType::SceneObject);
    nodeVar.SetValue(child.get());
    Variable compVar("comp", VariableType::Component);
    // The cast stores the marker through its base type, yet the read below still recovers a
    // Marker*, so the check looks at the object's real type and not at the pointer type used to
    // store it.
    compVar.SetValue(static_cast<Component*>(marker));
    Variable anyVar("any", VariableType::Object);
    anyVar.SetObjectValue(marker);

    EXPECT_EQ(nodeVar.GetValue<Node*>(), child.get());
    EXPECT_EQ(compVar.GetValue<Marker*>(), marker);
    EXPECT_EQ(anyVar.GetValue<Marker*>(), marker);
    // A live object of another type throws, whereas a reference whose target has died reads as
    // null further down. Callers can therefore tell a wrong request from a lapsed one.
    EXPECT_THROW(compVar.GetValue<OtherMarker*>(), WrongVariableKind);
    EXPECT_THROW(compVar.GetValue<Node*>(), WrongVariableKind);
    EXPECT_THROW(nodeVar.GetValue<Marker*>(), WrongVariableKind);
    EXPECT_THROW(nodeVar.GetValue<bool>(), WrongVariableKind);
    EXPECT_THROW(nodeVar.SetValue(static_cast<Component*>(marker)), WrongVariableKind);
    EXPECT_THROW(compVar.SetValue(child.get()), WrongVariableKind);
    EXPECT_THROW(nodeVar.SetValue(true), WrongVariableKind);

    child.reset();  // the only owner: node and component are gone
    EXPECT_EQ(nodeVar.GetValue<Node*>(), nullptr);
    EXPECT_EQ(compVar.GetValue<Marker*>(), nullptr);
    // The untyped read has no pointer type to return as null, so a lapsed reference shows up as
    // monostate.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(anyVar.GetValue()));
}

TEST(Variable, OutOfRangeKindIsAnUnsupportedOperation) {
    Variable v("odd", static_cast<VariableType>(42));
    // With a kind of 42 there is no type to report, so ValueType throws, while the untyped
    // GetValue just comes back empty.
    EXPECT_THROW(v.ValueType(), WrongVariableKind);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.GetValue()));
    EXPECT_EQ(Variable("n", VariableType::SceneObject).ValueType(), typeid(Node));
    EXPECT_EQ(Variable("s", VariableType::String).ValueType(), typeid(std::string));
}

TEST(VariableArray, ReferencesFollowTheCopyOfATemplate) {
    auto templ = Node::CreateDetached("popup");
    // The returned shared pointer is dropped at once, so title stays valid only because its parent
    // keeps the node alive.
    Node* title = Node::Create("txt_title", templ.get()).get();
    auto* marker = title->AddComponent<Marker>();
    VariableArray table(std::vector<Variable>{Variable("txt_title", VariableType::SceneObject),
                                              Variable("marker", VariableType::Component)});
    table[0].SetObjectValue(title);
    table[1].SetObjectValue(marker);

    auto copy = Instantiate(*templ, nullptr);
    CloneMap map;
    // Keys are the objects of the template and values are their counterparts in the copy.
    // RemapAfterClone looks up the old target of each reference here, so the map has to be filled
    // before the call.
    map.nodes[title] = copy->Find("txt_title");
    map.components[marker] = copy->Find("txt_title")->GetComponent<Marker>();
    table.RemapAfterClone(map);
    EXPECT_EQ(table.Get<Node*>("txt_title"), copy->Find("txt_title"));
    EXPECT_EQ(table.Get<Marker*>("marker"), copy->Find("txt_title")->GetComponent<Marker>());
    Destroy(copy.get());
}

}  // namespace
}  // namespace bb
