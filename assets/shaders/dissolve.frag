#version 330 core
// "dissolve": a lit surface that burns away where a noise value falls under the amount, with a
// glowing rim along the edge that is going.
//   _MainTex, _Color   albedo, multiplied                    default: white, white
//   _DissolveAmount    how much is gone, 0..1                default: 0
//   _NoiseTex          the noise (red channel)               default: procedural value noise
//   _EdgeColor         colour of the glowing rim             default: orange
//   _EdgeWidth         width of the rim in noise units       default: 0.05
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _DissolveAmount;
uniform sampler2D _NoiseTex;
uniform bool _NoiseTexSet;
uniform vec4 _EdgeColor;
uniform float _EdgeWidth;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

float Noise(vec2 uv) {
    if (_NoiseTexSet) return texture(_NoiseTex, uv).r;
    return 0.5 * ValueNoise(uv * 8.0) + 0.3 * ValueNoise(uv * 17.0) + 0.2 * ValueNoise(uv * 37.0);
}

void main() {
    float amount = clamp(_DissolveAmount, 0.0, 1.0);
    float n = Noise(vUv);
    if (amount >= 1.0 || n < amount) discard;
    vec4 albedo = texture(_MainTex, vUv) * _Color;
    vec3 color = Lit(albedo.rgb, vNormal);
    float rim = amount > 0.0 ? 1.0 - smoothstep(0.0, max(_EdgeWidth, 1e-4), n - amount) : 0.0;
    fragColor = vec4(mix(color, _EdgeColor.rgb * 1.5, rim * _EdgeColor.a), albedo.a);
}
