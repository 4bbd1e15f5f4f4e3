#version 330 core
// "tint": a lit surface washed over with a colour (a highlight, a flash on a hit).
//   _MainTex, _Color   albedo, multiplied                   default: white, white
//   _tintColor         the colour laid over it              default: white
//   _tintAmount        how far towards it, 0..1             default: 0
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _tintColor;
uniform float _tintAmount;

void main() {
    vec4 albedo = texture(_MainTex, vUv) * _Color;
    vec3 tinted = mix(albedo.rgb, _tintColor.rgb, clamp(_tintAmount, 0.0, 1.0) * _tintColor.a);
    fragColor = vec4(Lit(tinted, vNormal), albedo.a);
}
