#version 330 core
// Camera-facing particle quads, built on the CPU in world space.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;  // -1..1 across the quad
layout(location = 2) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;

out vec2 vCorner;
out vec4 vColor;

void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
