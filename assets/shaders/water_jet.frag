#version 330 core
// "water_jet": the see-through stream from the nozzle, its streaks running along v over time. Drawn
// after the solid scene, without writing depth. v runs from the nozzle (0) to the jet's end (1).
//   _MainTex       streak texture, times the colour      default: procedural streaks
//   _Color         water colour and opacity              default: pale blue at 0.55
//   _ScrollSpeed   texture repeats per second along v    default: 1
//   _Additive      1: adds light (a bright jet), 0: alpha blended   default: 0
//   _Length        the jet's length in metres, so streaks keep their size   default: 1
//   _EndFade       share of the length over which the end fades out   default: 0.03
//   _StartWidth    share of the strip's width the stream has at the nozzle, widening to all of
//                  it at the end (a fan)                  default: 1
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform bool _MainTexSet;
uniform vec4 _Color;
uniform bool _ColorSet;
uniform float _ScrollSpeed;
uniform float _Length;
uniform float _EndFade;
uniform float _StartWidth;

void main() {
    vec4 water = _ColorSet ? _Color : vec4(0.75, 0.88, 1.0, 0.55);
    float metres = vUv.y * _Length;
    vec2 uv = vec2(vUv.x, metres * 0.5 - uTime * _ScrollSpeed);
    vec4 streaks;
    if (_MainTexSet) {
        streaks = texture(_MainTex, uv);
    } else {
        float s = 0.65 + 0.35 * sin(uv.x * 37.0 + sin(uv.y * 9.0) * 2.0) * sin(uv.y * 23.0 + uv.x * 5.0);
        streaks = vec4(s, s, s, s);
    }
    // The stream widens from the nozzle to the end and fades towards its sides so it reads as round.
    float halfWidth = mix(clamp(_StartWidth, 0.01, 1.0), 1.0, vUv.y);
    float across = smoothstep(0.0, 0.45, 1.0 - abs(vUv.x * 2.0 - 1.0) / halfWidth);
    // A jet that falls short of any surface breaks up over its last stretch; one that meets a surface
    // ends there.
    float fade = 1.0 - smoothstep(1.0 - max(_EndFade, 0.001), 1.0, vUv.y);
    // Thinner where it is spread wide, as the same water covers more.
    float thin = mix(1.0, 0.55, 1.0 - halfWidth);
    fragColor = vec4(water.rgb * (0.8 + 0.4 * streaks.rgb), water.a * streaks.a * across * fade * thin);
}
