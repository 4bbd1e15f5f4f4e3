// What a mesh shader's fragment stage receives, and the scene's light: one directional sun with an
// ambient that comes from the sky above and the ground below, and the wet sheen the washer's water
// leaves where it lands.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;

out vec4 fragColor;

uniform vec3 uLightDirection;  // where the light travels, world space, unit length
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbientColor;    // colour times intensity
uniform vec3 uCameraPosition;
uniform float uTime;           // seconds of game time
// The wet spot: xyz its centre in world space, w its radius in metres; and how wet, 0..1.
uniform vec4 _WetPoint;
uniform float _WetAmount;

// The ambient's colour by the direction a surface faces: a cool sky from above, a warm bounce from the
// ground below, so sides turned from the sun keep their shape and colour instead of going flat.
vec3 Ambient(vec3 n) {
    vec3 sky = uAmbientColor * vec3(0.95, 1.0, 1.12) * 1.5;
    vec3 ground = uAmbientColor * vec3(1.05, 0.92, 0.78) * 0.95;
    return mix(ground, sky, n.y * 0.5 + 0.5);
}

vec3 FacingNormal(vec3 normal) {
    vec3 n = normalize(normal);
    // Back faces (seen only where culling is off) light as their front.
    return gl_FrontFacing ? n : -n;
}

// Sides that face away from the sun still get the sky's light from that side of the horizon: a weak,
// cool fill from the direction opposite the sun, so they keep their colour instead of going black.
vec3 Fill(vec3 n) {
    vec3 across = vec3(uLightDirection.x, 0.0, uLightDirection.z);
    if (dot(across, across) < 1e-6) return vec3(0.0);
    return uLightColor * vec3(0.8, 0.88, 1.0) * 0.3 * max(dot(n, normalize(across)), 0.0);
}

// Surfaces close to the ground, and not facing up, see less of the sky: a soft darkening near the
// ground that sets objects onto it.
float GroundOcclusion(vec3 n) {
    float nearGround = 1.0 - smoothstep(0.0, 0.6, vWorldPosition.y);
    return 1.0 - 0.35 * nearGround * (1.0 - max(n.y, 0.0));
}

// Diffuse from the sun, wrapped a little round the terminator so the light falls off softly, plus the
// sky-and-ground ambient and the fill.
vec3 Lit(vec3 albedo, vec3 normal) {
    vec3 n = FacingNormal(normal);
    float wrapped = max((dot(n, -uLightDirection) + 0.25) / 1.25, 0.0);
    return albedo * ((Ambient(n) + Fill(n)) * GroundOcclusion(n) + uLightColor * wrapped);
}

// A highlight of the sun, `sharpness` its exponent and `strength` its weight.
vec3 Shine(vec3 normal, float sharpness, float strength) {
    vec3 n = FacingNormal(normal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 half_ = normalize(toEye - uLightDirection);
    return uLightColor * strength * pow(max(dot(n, half_), 0.0), sharpness);
}

// How wet this point is: full at the spot's centre, fading to dry at its radius.
float Wetness() {
    if (_WetAmount <= 0.0 || _WetPoint.w <= 0.0) return 0.0;
    float d = length(vWorldPosition - _WetPoint.xyz) / _WetPoint.w;
    return _WetAmount * (1.0 - smoothstep(0.4, 1.0, d));
}

// Wet surfaces are darker and glossy.
vec3 WetSheen(vec3 color, vec3 normal) {
    float wet = Wetness();
    if (wet <= 0.0) return color;
    return color * (1.0 - 0.25 * wet) + wet * (Shine(normal, 60.0, 0.9) + vec3(0.04, 0.05, 0.06));
}
