// What a mesh shader's fragment stage receives, and the scene's one directional light with ambient.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;

out vec4 fragColor;

uniform vec3 uLightDirection;  // where the light travels, world space, unit length
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbientColor;    // colour times intensity
uniform vec3 uCameraPosition;
uniform float uTime;           // seconds of game time

// Lambert diffuse plus ambient. Back faces (seen only where culling is off) light as their front.
vec3 Lit(vec3 albedo, vec3 normal) {
    vec3 n = normalize(normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    return albedo * (uAmbientColor + uLightColor * diffuse);
}
