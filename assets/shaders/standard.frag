#version 330 core
// "standard": a lit surface.
//   _MainTex        albedo texture                       default: white
//   _Color          albedo colour, times the texture     default: white
//   _EmissionColor  light the surface gives off itself   default: black
#include "mesh_fragment.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;

void main() {
    vec4 albedo = texture(_MainTex, vUv) * _Color;
    vec3 color = Lit(albedo.rgb, vNormal);
    fragColor = vec4(WetSheen(color, vNormal) + _EmissionColor.rgb, albedo.a);
}
