#version 330 core
// Blinn-Phong with a hemisphere ambient, soft shadow-map shadows (Poisson PCF), a rim term that
// keeps silhouettes readable against the dark arena, and probe reflections. Inputs are sRGB.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 _Color;
uniform float _Shininess;
uniform float _Specular;
uniform float _Reflectivity;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform samplerCube uEnvMap;
uniform int uHasEnv;
out vec4 fragColor;

// Each tap is a bilinear 2×2 comparison already, so eight spread taps give a soft edge.
const vec2 kPoisson[8] = vec2[](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893));

float Shadow(vec3 n, float ndl) {
    if (uShadowStrength <= 0.0 || ndl <= 0.0) return 1.0;  // faces turned away get no direct light anyway
    vec3 p = vWorldPos + n * (0.015 + 0.03 * (1.0 - ndl));
    vec4 ls = uLightViewProj * vec4(p, 1.0);
    vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
    if (any(lessThan(c, vec3(0.0))) || any(greaterThan(c, vec3(1.0)))) return 1.0;
    float lit = 0.0;
    float radius = 3.0 * uShadowTexel;
    for (int i = 0; i < 8; ++i) lit += texture(uShadowMap, vec3(c.xy + kPoisson[i] * radius, c.z));
    return mix(1.0, lit / 8.0, uShadowStrength);
}

vec3 SkyColor(vec3 d) {
    float up = d.y;
    return up > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55))
                    : mix(uSkyHorizon, uSkyBottom, pow(clamp(-up, 0.0, 1.0), 0.35));
}

void main() {
    vec3 base = pow(_Color.rgb, vec3(2.2));
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 l = -normalize(uLightDir);
    float ndl = max(dot(n, l), 0.0);
    float shadow = Shadow(n, ndl);

    vec3 h = normalize(l + v);
    float shininess = max(_Shininess, 1.0);
    float spec = pow(max(dot(n, h), 0.0), shininess) * _Specular * (shininess + 8.0) / 25.0 * step(0.0, dot(n, l));
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * base;
    float facing = 1.0 - max(dot(n, v), 0.0);
    vec3 rim = uAmbientSky * (base + 0.08) * pow(facing, 3.0) * 0.6;  // scaled by albedo so dark floors stay dark
    vec3 color = ambient + (base * ndl + spec) * uLightColor * shadow + rim;

    if (_Reflectivity > 0.0) {
        vec3 r = reflect(-v, n);
        vec3 env = uHasEnv != 0 ? pow(texture(uEnvMap, r).rgb, vec3(2.2)) : SkyColor(r);
        float fresnel = _Reflectivity + (1.0 - _Reflectivity) * pow(facing, 5.0) * 0.5;
        color = mix(color, env * (0.4 + 0.6 * shadow), clamp(fresnel, 0.0, 1.0));
    }
    color = 1.0 - exp(-color * 1.6);  // soft shoulder: bright spots roll off instead of clipping
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), _Color.a);
}
