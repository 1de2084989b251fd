/*
 * Checks components that act as scene-wide singletons and components that are pooled. A singleton
 * component has one stored instance, which Instance creates on demand and which Attach and
 * CreateFromTemplate replace; adding the component to a node by hand does not touch it. The pool
 * test follows a Label from its factory through fetch, free and reuse to replacement after its
 * node is destroyed.
 */
#include "framework/core/singleton_component.h"

#include <gtest/gtest.h>

#include "framework/core/component_factory.h"
#include "framework/core/type_name.h"
#include "platform/scene/scene.h"

namespace bb {

// At namespace scope so that its bare name is checked against a qualified one.
class GameEntryLike : public GSingletonComponent<GameEntryLike> {
  public:
    int initCount = 0;

  protected:
    // The base version is called first so that its own start-up work is kept; the counter then
    // shows that Init ran once for a new instance.
    void Init() override {
        GSingletonComponent<GameEntryLike>::Init();
        ++initCount;
    }
};

namespace {

TEST(BareTypeName, DropsScopesAndTemplateArguments) {
    EXPECT_EQ(BareTypeName<GameEntryLike>(), "GameEntryLike");
    // Template arguments must be cut off before scopes. Cutting at the last "::" first would land
    // inside the angle brackets and leave "GameEntryLike>".
    EXPECT_EQ(BareTypeName<GSingletonComponent<GameEntryLike>>(), "GSingletonComponent");
    EXPECT_EQ(BareTypeName<int>(), "int");
}

TEST(GSingletonComponent, InstanceCreatesANodeNamedAfterTheType) {
    GameEntryLike* entry = GameEntryLike::Instance();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GameEntryLike::Instance(), entry);
    EXPECT_EQ(entry->GetNode()->Name(), "GameEntryLike");
    EXPECT_TRUE(entry->GetNode()->InScene());
    EXPECT_EQ(entry->initCount, 1);

    Destroy(entry->GetNode());
    // Existing only looks and returns null after the destruction, whereas Instance would build a
    // new component and hide it.
    EXPECT_EQ(GameEntryLike::Existing(), nullptr);
    GameEntryLike* again = GameEntryLike::Instance();  // a destroyed instance is replaced
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GameEntryLike::Existing(), again);
}

TEST(GSingletonComponent, ComponentPlacedByHandIsNotTheInstance) {
    Node* host = Node::Create("manual").get();
    auto* placed = host->AddComponent<GameEntryLike>();
    EXPECT_EQ(host->Name(), "GameEntryLike");  // the creation hook names its node
    EXPECT_NE(GameEntryLike::Existing(), placed);

    Node* other = Node::Create("host").get();
    // Attach both adds the component and makes it the stored instance. With a null node it returns
    // null and leaves the stored instance as it was.
    GameEntryLike* attached = GameEntryLike::Attach(other);
    EXPECT_NE(attached, placed);
    EXPECT_EQ(GameEntryLike::Instance(), attached);
    EXPECT_EQ(GameEntryLike::Attach(nullptr), nullptr);
    EXPECT_EQ(GameEntryLike::Instance(), attached);
}

TEST(GSingletonComponent, CreateFromTemplateStoresTheCopysComponent) {
    // The cast selects the overload for a node, since another one takes a path.
    EXPECT_EQ(GameEntryLike::CreateFromTemplate(static_cast<const Node*>(nullptr)), nullptr);
    // The template stays outside the scene and is only copied. The stored instance is the
    // component on the copy, which is in the scene.
    auto templ = Node::CreateDetached("entry_template");
    auto* original = templ->AddComponent<GameEntryLike>();
    GameEntryLike* created = GameEntryLike::CreateFromTemplate(templ.get());
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, original);
    EXPECT_TRUE(created->GetNode()->InScene());
    EXPECT_EQ(GameEntryLike::Instance(), created);

    // The loader captures templ by reference, so it has to be removed before this test ends. An
    // unknown path yields an empty pointer, which makes creation return null without replacing the
    // instance.
    SetBuiltinTemplateLoader(
        [&](std::string_view path) { return path == "Entry" ? templ : std::shared_ptr<Node>(); });
    GameEntryLike* fromPath = GameEntryLike::CreateFromTemplate("Entry");
    ASSERT_NE(fromPath, nullptr);
    EXPECT_NE(fromPath, created);
    EXPECT_EQ(GameEntryLike::Instance(), fromPath);
    EXPECT_EQ(GameEntryLike::CreateFromTemplate("Missing"), nullptr);
    EXPECT_EQ(GameEntryLike::Instance(), fromPath);
    SetBuiltinTemplateLoader(nullptr);
}

class Label : public Component {
  public:
    bool reset = false;
    const char* TypeName() const override { return "Label"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Label>(*this); }
};

class LabelFactory : public ComponentFactoryBase<Label> {
  public:
    int created = 0;
    // Runs when a component goes back to the pool. The reference may point to a destroyed
    // component, in which case Get gives null and there is nothing to reset.
    void Reset(Ref target) override {
        if (Label* label = target.Get()) {
            label->reset = true;
        }
    }

  protected:
    Label* Create() override {
        // Counting creations is how the test tells a reused component from a new one.
        ++created;
        return Node::Create("label")->AddComponent<Label>();
    }
};

TEST(ComponentFactoryBase, PooledComponentsGoBackToTheirPool) {
    // The pool works on this very factory object, as the counter shows, so the factory is declared
    // first and outlives it.
    LabelFactory factory;
    ObjectPool<ComponentFactoryBase<Label>::Ref> pool(factory);
    auto first = pool.Fetch();
    ASSERT_TRUE(first);
    // The marker on the node remembers its pool, so code that has only the component can return it
    // without knowing where it came from.
    auto* marker = first->GetNode()->GetComponent<LabelFactory::PooledComponent>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pool, &pool);

    marker->Free();
    EXPECT_TRUE(first->reset);
    EXPECT_EQ(pool.FreeCount(), 1u);
    EXPECT_EQ(pool.Fetch(), first);  // reused, not created again
    EXPECT_EQ(factory.created, 1);

    // A pooled component whose node is destroyed elsewhere stops validating and is replaced.
    pool.Free(first);
    // The component is destroyed while it sits in the free list. The next Fetch must skip the
    // stale entry, so the creation count goes from 1 to 2.
    Destroy(first->GetNode());
    EXPECT_FALSE(factory.Validate(first));
    auto second = pool.Fetch();
    EXPECT_TRUE(second);
    EXPECT_EQ(factory.created, 2);
    factory.Destroy(second);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace bb
