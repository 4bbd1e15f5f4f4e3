// Thousands of colliders piled in one place, as a hostile scene can make them: the world still loads,
// steps and answers ray casts (the broadphase must not pair them all up; bench/ measures the cost).
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/Physics.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

class PiledColliders : public test::EngineFixture {};

TEST_F(PiledColliders, EightThousandOverlappingBoxesStepAndAnswerRays) {
    std::string objects;
    for (int i = 0; i < 8000; ++i)
        objects += (i ? "," : "") + std::string(R"({"name": "Box)") + std::to_string(i) +
                   R"(", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}]})";
    LoadText(R"({"objects": [)" + objects + "]}");
    Step(3);
    const auto hit = Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), 100).has_value());
}

}  // namespace
}  // namespace jw
