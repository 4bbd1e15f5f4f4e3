// Looking up a component by kind (SceneObject::Get<T>) finds what a dynamic_cast over the object's
// components finds: the first one that is a T, derived kinds and interfaces beside Component included,
// however many kinds have been asked about before (the answers are remembered per concrete kind).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {
namespace {

struct Shiny {
    virtual ~Shiny() = default;
};
class Base : public Component {};
template <int N>
class Kind : public Base {};
class ShinyKind : public Component, public Shiny {};
class Derived : public Kind<3> {};
class Unused : public Component {};

template <typename T>
T* Scanned(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Asks for every kind on every object, in an order that cycles through more kinds than are kept.
template <typename T>
void Expect(const std::vector<SceneObject*>& objects, const char* kind) {
    for (const SceneObject* o : objects)
        EXPECT_EQ(o->Get<T>(), Scanned<T>(*o)) << kind << " on " << o->Name();
}

TEST(ComponentLookupTest, FindsWhatADynamicCastFinds) {
    Scene scene("Test", 0);
    SceneObject* many = scene.CreateObject("many kinds");
    many->AddComponent<Kind<0>>();
    many->AddComponent<ShinyKind>();
    many->AddComponent<Kind<1>>();
    many->AddComponent<Derived>();
    many->AddComponent<Kind<2>>();
    many->AddComponent<Kind<4>>();
    many->AddComponent<Kind<5>>();
    many->AddComponent<Kind<6>>();
    many->AddComponent<Kind<7>>();
    many->AddComponent<Kind<8>>();
    many->AddComponent<Kind<9>>();
    SceneObject* derivedFirst = scene.CreateObject("derived first");
    derivedFirst->AddComponent<Derived>();
    derivedFirst->AddComponent<Kind<3>>();
    SceneObject* shinyOnly = scene.CreateObject("shiny only");
    shinyOnly->AddComponent<ShinyKind>();
    scene.CreateObject("empty");
    std::vector<SceneObject*> objects;
    for (const auto& root : scene.Roots()) objects.push_back(root.get());
    for (int round = 0; round < 3; ++round) {
        Expect<Component>(objects, "Component");
        Expect<Base>(objects, "Base");
        Expect<Kind<3>>(objects, "Kind<3>");
        Expect<Derived>(objects, "Derived");
        Expect<Shiny>(objects, "Shiny");
        Expect<ShinyKind>(objects, "ShinyKind");
        Expect<Kind<9>>(objects, "Kind<9>");
        Expect<Unused>(objects, "Unused");
    }
    EXPECT_NE(derivedFirst->Get<Kind<3>>(), nullptr);
    EXPECT_EQ(derivedFirst->Get<Kind<3>>(), derivedFirst->Get<Derived>())
        << "the first one that is a Kind<3>";
    EXPECT_EQ(shinyOnly->Get<Base>(), nullptr);
}

}  // namespace
}  // namespace jw
