#version 330 core
// "dirty_surface": a clean surface under a layer of dirt that the washer gun takes off. The mask's
// green channel says where dirt remains (high: dirty, low: clean). The mask is read smoothly (filtered,
// and averaged over a texel near edges) and blended over a wide band round 0.5 whose middle shifts with the dirt's own grain, so a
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

// The mask's green, filtered between texels. Near an edge between clean and dirty texels it is
// averaged over four filtered taps a texel apart, which rounds the texels' corners off; elsewhere one
// tap says all (software GL pays for every tap).
float DirtAt(vec2 uv) {
    float g = texture(_DirtMask, uv).g;
    if (g > 0.97 || g < 0.03) return g;
    vec2 o = 0.6 / vec2(textureSize(_DirtMask, 0));
    return 0.25 * (texture(_DirtMask, uv + vec2(-o.x, -o.y)).g + texture(_DirtMask, uv + vec2(o.x, -o.y)).g +
                   texture(_DirtMask, uv + vec2(-o.x, o.y)).g + texture(_DirtMask, uv + vec2(o.x, o.y)).g);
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
    vec3 cleanLit = Lit(Vivid(clean.rgb), vNormal) + Shine(vNormal, 40.0, 0.22);
    vec3 dirtLit = Lit(dirtAlbedo, vNormal);
    vec3 color = mix(cleanLit, dirtLit, dirt);
    float glow = dirt * clamp(_remainingDirtGlowAmount, 0.0, 1.0) * _remainingDirtGlowColor.a;
    color = mix(color, _remainingDirtGlowColor.rgb, glow);
    fragColor = vec4(WetSheen(color, vNormal), clean.a);
}
