#version 330 core
// "dirty_surface": a clean surface under a layer of dirt that the washer gun takes off. The mask's
// green channel says where dirt remains (high: dirty, low: clean). The mask is read filtered between
// texels and blended over a wide band round 0.5 whose middle shifts with the dirt's own grain, so a
// cleaned patch has soft, ragged edges instead of the mask's square texels.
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
const float kSoftEdge = 0.3;  // half the width of the blend between clean and dirty, in mask units

// The mask's green, filtered between texels: one tap, as software GL pays dearly for every one (four
// taps averaged near edges rounded the texels' corners a little more and cost a tenth of a frame).
float DirtAt(vec2 uv) {
    return texture(_DirtMask, uv).g;
}

// Clean colours a touch richer, as freshly washed paint is.
vec3 Vivid(vec3 c) {
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    return max(mix(vec3(grey), c, 1.18), 0.0);
}

void main() {
    vec4 clean = texture(_MainTex, vUv) * _Color;
    vec4 dirtSample = texture(_DirtTex, vUv);
    vec3 dirtAlbedo = dirtSample.rgb * _DirtColor.rgb;
    if (!_DirtTexSet && !_DirtColorSet) dirtAlbedo = kDefaultDirt;
    // The dirt's grain moves the edge a little, so it frays like real grime.
    float grain = (dot(dirtSample.rgb, vec3(0.333)) - 0.4) * 0.35;
    float dirt = smoothstep(0.5 - kSoftEdge, 0.5 + kSoftEdge, DirtAt(vUv) + grain);
    // One lighting for both layers.
    vec3 color = Lit(mix(Vivid(clean.rgb), dirtAlbedo, dirt), vNormal);
    float glow = dirt * clamp(_remainingDirtGlowAmount, 0.0, 1.0) * _remainingDirtGlowColor.a;
    color = mix(color, _remainingDirtGlowColor.rgb, glow);
    fragColor = vec4(WetSheen(color, vNormal), clean.a);
}
