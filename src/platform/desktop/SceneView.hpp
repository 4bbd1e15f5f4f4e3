// What a frame is seen with: the camera's matrices and axes and the scene's directional light. This is
// the one place that knows OpenGL's clip space: the engine's world is left-handed (x right, y up,
// z forward) and GL's eye looks down -z, so the projection maps +z forward onto GL's depth range.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

class Scene;

struct SceneView {
    bool hasCamera = false;
    Mat4 view{1};
    Mat4 projection{1};
    Mat4 viewProjection{1};
    Vec3 eye{0, 0, 0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    Color clearColor{0.52f, 0.68f, 0.85f, 1.0f};

    // Light: the first running Light in scene order, or a soft sun from above when there is none.
    Vec3 lightDirection{0.3f, -0.85f, 0.43f};
    Vec3 lightColor{0.9f, 0.9f, 0.88f};
    Vec3 ambientColor{0.35f, 0.37f, 0.42f};

    // The first running camera and light of `scene`, for a `width` x `height` pixel frame.
    static SceneView Of(Scene& scene, int width, int height);
    // Distance in front of the eye along its forward axis.
    float Depth(Vec3 world) const { return glm::dot(world - eye, forward); }
};

}  // namespace jw
