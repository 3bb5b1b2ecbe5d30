#version 330 core
// Lays the gathered blood over the frame as a liquid: thresholding the summed density turns
// overlapping soft drops into one surface with a soft rim, and the density's slope gives that
// surface a normal for diffuse shading and a wet highlight. Where there is no blood the frame
// is passed through untouched.
in vec2 vUV;
uniform sampler2D _MainTex;
uniform sampler2D Fluid;
uniform float _Threshold;  // density where the liquid begins
uniform float _Edge;       // density over which its rim fades in
uniform float _Relief;     // how steeply the density slope tilts the normal
out vec4 fragColor;

float Density(vec2 uv) { return textureLod(Fluid, uv, 0.0).a; }

void main() {
    vec4 scene = texture(_MainTex, vUV);
    vec4 fluid = textureLod(Fluid, vUV, 0.0);
    float coverage = smoothstep(_Threshold - _Edge, _Threshold + _Edge, fluid.a);
    if (coverage <= 0.0) {
        fragColor = scene;
        return;
    }
    vec2 texel = 1.5 / vec2(textureSize(Fluid, 0));
    float dx = Density(vUV + vec2(texel.x, 0.0)) - Density(vUV - vec2(texel.x, 0.0));
    float dy = Density(vUV + vec2(0.0, texel.y)) - Density(vUV - vec2(0.0, texel.y));
    vec3 normal = normalize(vec3(-dx * _Relief, -dy * _Relief, 1.0));
    vec3 base = min(fluid.rgb / max(fluid.a, 1e-3), vec3(1.0));
    // Thick pools read darker than thin films.
    float thickness = clamp((fluid.a - _Threshold) / (1.0 - _Threshold), 0.0, 1.0);
    vec3 body = base * mix(0.95, 0.55, thickness);
    vec3 toLight = normalize(vec3(-0.35, 0.55, 0.75));
    float diffuse = 0.5 + 0.5 * max(dot(normal, toLight), 0.0);
    float highlight = pow(max(dot(normal, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0), 48.0);
    float rim = pow(1.0 - normal.z, 2.0);
    vec3 liquid = body * diffuse * (1.0 - 0.5 * rim) + vec3(1.0, 0.85, 0.85) * highlight * 0.7;
    fragColor = vec4(mix(scene.rgb, liquid, coverage), scene.a);
}
