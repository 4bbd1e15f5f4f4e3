#version 330 core
// Sprites, colour blocks and glyphs alike: the texture (white for a plain block; the glyph atlas
// reads as white with the glyph's coverage as alpha) times the vertex colour.
in vec2 vUv;
in vec4 vColor;

out vec4 fragColor;

uniform sampler2D uTexture;

void main() { fragColor = texture(uTexture, vUv) * vColor; }
