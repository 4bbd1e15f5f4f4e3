#version 330 core
// "dirty_surface": a clean surface under a layer of dirt that the washer gun takes off. The mask's
// green channel says where dirt remains (high: dirty, low: clean), blended over a soft edge about 0.5.
//   _MainTex, _Color                clean albedo, multiplied      default: white, white
//   _DirtTex, _DirtColor            dirt albedo, multiplied       default: white, white; a muddy
//                                   brown when the material gives neither
//   _DirtMask                       where the dirt is             default: white (dirty all over)
//   _remainingDirtGlowColor         tint over the remaining dirt  default: warm yellow
//   _remainingDirtGlowAmount        how much of that tint, 0..1   default: 0
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _DirtTex;
uniform vec4 _DirtColor;
uniform bool _DirtTexSet;
uniform bool _DirtColorSet;
uniform sampler2D _DirtMask;
uniform vec4 _remainingDirtGlowColor;
uniform float _remainingDirtGlowAmount;

const vec3 kDefaultDirt = vec3(0.33, 0.24, 0.15);
const float kSoftEdge = 0.08;  // half the width of the blend between clean and dirty, in mask units

void main() {
    vec4 clean = texture(_MainTex, vUv) * _Color;
    vec3 dirtAlbedo = texture(_DirtTex, vUv).rgb * _DirtColor.rgb;
    if (!_DirtTexSet && !_DirtColorSet) dirtAlbedo = kDefaultDirt;
    float dirt = smoothstep(0.5 - kSoftEdge, 0.5 + kSoftEdge, texture(_DirtMask, vUv).g);
    vec3 color = Lit(mix(clean.rgb, dirtAlbedo, dirt), vNormal);
    float glow = dirt * clamp(_remainingDirtGlowAmount, 0.0, 1.0) * _remainingDirtGlowColor.a;
    fragColor = vec4(mix(color, _remainingDirtGlowColor.rgb, glow), clean.a);
}
