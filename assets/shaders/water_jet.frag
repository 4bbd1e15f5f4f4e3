#version 330 core
// "water_jet": the see-through stream from the nozzle, its streaks running along v over time. Drawn
// after the solid scene, without writing depth.
//   _MainTex       streak texture, times the colour      default: procedural streaks
//   _Color         water colour and opacity              default: pale blue at 0.55
//   _ScrollSpeed   texture repeats per second along v    default: 1
//   _Additive      1: adds light (a bright jet), 0: alpha blended   default: 0
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform bool _MainTexSet;
uniform vec4 _Color;
uniform bool _ColorSet;
uniform float _ScrollSpeed;

void main() {
    vec4 water = _ColorSet ? _Color : vec4(0.75, 0.88, 1.0, 0.55);
    vec2 uv = vec2(vUv.x, vUv.y - uTime * _ScrollSpeed);
    vec4 streaks;
    if (_MainTexSet) {
        streaks = texture(_MainTex, uv);
    } else {
        float s = 0.65 + 0.35 * sin(uv.x * 37.0 + sin(uv.y * 9.0) * 2.0) * sin(uv.y * 23.0 + uv.x * 5.0);
        streaks = vec4(s, s, s, s);
    }
    // Fade towards the sides of the strip so it reads as a round stream.
    float across = smoothstep(0.0, 0.45, 1.0 - abs(vUv.x * 2.0 - 1.0));
    fragColor = vec4(water.rgb * (0.8 + 0.4 * streaks.rgb), water.a * streaks.a * across);
}
