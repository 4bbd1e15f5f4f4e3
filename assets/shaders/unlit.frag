#version 330 core
// "unlit": a surface shown as it is, with no light or shade.
//   _MainTex, _Color   colour, multiplied                    default: white, white
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

void main() { fragColor = texture(_MainTex, vUv) * _Color; }
