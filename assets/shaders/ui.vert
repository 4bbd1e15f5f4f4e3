#version 330 core
// The UI: screen-space triangles in pixels (origin bottom-left, y up), textured and coloured.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;  // pixels to clip space

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * uModel * vec4(aPosition, 0.0, 1.0);
}
