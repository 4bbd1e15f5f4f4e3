#version 330 core
// "particle": each particle a soft round drop in its own colour, alpha blended.
//   _MainTex   sprite over the quad, times the colour    default: a soft disc
in vec2 vCorner;
in vec4 vColor;

out vec4 fragColor;

uniform sampler2D _MainTex;
uniform bool _MainTexSet;

void main() {
    vec4 shape = _MainTexSet ? texture(_MainTex, vCorner * 0.5 + 0.5)
                             : vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.45, 1.0, length(vCorner)));
    vec4 color = shape * vColor;
    if (color.a < 0.004) discard;
    fragColor = color;
}
