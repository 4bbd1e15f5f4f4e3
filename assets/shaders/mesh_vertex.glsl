// The vertex stage every mesh shader shares: world position, normal and texture coordinate handed on
// to the fragment stage. The projection in uViewProj already turns the engine's left-handed world
// into OpenGL's clip space.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMatrix;
// 1 for what the player holds in front of the eye (the gun): its depth is squeezed into the nearest
// sliver of the depth range, so it stays in front of walls and objects it would poke into while still
// hiding its own far side. Materials leave it at 0.
uniform float _InHand;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;

// Share of the depth range (from the near end) that held items are drawn in.
const float kInHandDepth = 0.02;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
    if (_InHand > 0.5) gl_Position.z = mix(-gl_Position.w, gl_Position.z, kInHandDepth);
}
