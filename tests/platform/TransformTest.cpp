// World values kept between queries: after any move of the object, of a parent up the chain, or a
// change of parent, a query gives exactly what multiplying up the chain afresh gives.
#include <gtest/gtest.h>

#include <functional>

#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

// Builds a world matrix by recursion, from the object's root down to its own local matrix, as the
// reference for the values the engine keeps. The test loads a small tree, queries every object so
// that its values are kept, applies one move from a table and compares each object with this
// reference. The comparison is exact, so the grouping matters: the leaf is (A * B) * C, and since
// float products are not associative, another grouping could differ in the last bits.
Mat4 Afresh(const SceneObject* o) {
    const Mat4 local = o->GetTransform().LocalMatrix();
    return o->Parent() ? Afresh(o->Parent()) * local : local;
}

class TransformCache : public EngineFixture {
  protected:
    // A, B and C form a chain three deep, so a move can come from above, at or below an object. D
    // is a separate root, there to become B's new parent. The pointers are looked up again on each
    // load because every case loads the scene anew.
    void Load() {
        LoadText(R"({"objects": [
          {"name": "A", "position": [1, 2, 3], "euler": [0, 30, 0], "children": [
            {"name": "B", "position": [0, 1, 0], "euler": [10, 0, 5], "scale": [2, 2, 2], "children": [
              {"name": "C", "position": [0.5, 0, 1]}]}]},
          {"name": "D", "position": [-4, 0, 0], "euler": [0, -90, 0]}]})");
        a_ = Find("A");
        b_ = Find("A/B");
        c_ = Find("A/B/C");
        d_ = Find("D");
    }

  public:  // the cases below reach them through the fixture
    SceneObject *a_ = nullptr, *b_ = nullptr, *c_ = nullptr, *d_ = nullptr;
};

TEST_F(TransformCache, EveryKindOfMoveShowsInTheNextQueryExactly) {
    struct Case {
        const char* name;
        // The fixture is passed as its base type. The test body is a class derived from it, and
        // C++ does not let such a class reach protected members through a base reference, which is
        // why the object pointers are public.
        std::function<void(TransformCache&)> move;
    };
    const Case cases[] = {
        {"nothing moves", [](TransformCache&) {}},
        {"the root moves",
         [](TransformCache& t) {
             t.a_->GetTransform().LocalPosition({5, 0, 0});
         }},
        {"the root turns",
         [](TransformCache& t) {
             t.a_->GetTransform().RotateLocal({0, 45, 0});
         }},
        {"the middle scales",
         [](TransformCache& t) {
             t.b_->GetTransform().LocalScale({1, 3, 1});
         }},
        {"the middle is placed in the world",
         [](TransformCache& t) {
             t.b_->GetTransform().Position({0, 0, 9});
         }},
        {"the middle is turned in the world",
         [](TransformCache& t) {
             t.b_->GetTransform().Rotation(math::Euler({0, 0, 40}));
         }},
        {"the leaf moves itself",
         [](TransformCache& t) {
             t.c_->GetTransform().Translate({1, 1, 1});
         }},
        {"the root moves twice, the leaf asked in between",
         [](TransformCache& t) {
             // The query in between brings the leaf's value up to date after the first move, so
             // the second move must make it stale again.
             t.a_->GetTransform().LocalPosition({5, 0, 0});
             (void)t.c_->GetTransform().LocalToWorld();
             t.a_->GetTransform().RotateLocal({0, 45, 0});
         }},
        {"the middle moves and is asked, then the root moves",
         [](TransformCache& t) {
             // Only B is asked after its move, so B is current while C has not been asked since.
             // The root's move must reach both from these unequal states.
             t.b_->GetTransform().LocalPosition({0, 3, 0});
             (void)t.b_->GetTransform().LocalToWorld();
             t.a_->GetTransform().LocalScale({2, 1, 1});
         }},
        {"the middle changes parent",
         [](TransformCache& t) { t.b_->SetParent(t.d_, SceneObject::KeepWorld::No); }},
        {"the middle becomes a root",
         [](TransformCache& t) { t.b_->SetParent(nullptr, SceneObject::KeepWorld::No); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps one case's move from adding to the next.
        Load();
        // Queried first, so the values are kept, then moved.
        for (SceneObject* o : {a_, b_, c_, d_}) (void)o->GetTransform().LocalToWorld();
        c.move(*this);
        for (SceneObject* o : {a_, b_, c_, d_}) {
            SCOPED_TRACE(o->Name());
            const Transform& t = o->GetTransform();
            // The parents are read after the move, so once B hangs under D the leaf is expected to
            // be (D * B) * C.
            const Mat4 expected = Afresh(o);
            EXPECT_EQ(t.LocalToWorld(), expected);
            const Vec3 local = t.LocalPosition();
            // The local position is a point in the parent's space, so it goes through the parent's
            // matrix with w = 1, which lets the translation count. A root has no parent, and its
            // local position is already its world position.
            EXPECT_EQ(t.Position(), o->Parent() ? Vec3(Afresh(o->Parent()) * Vec4(local, 1)) : local);
            EXPECT_EQ(t.PointToWorld({1, 2, 3}), Vec3(expected * Vec4(1, 2, 3, 1)));
        }
    }
}

}  // namespace
}  // namespace jw::test
