#version 330 core
// Backdrop: a vertical gradient (bottom, horizon, top) seen through the camera, with a warm glow
// above the horizon where the arena lights hang.
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;

vec3 SkyColor(vec3 d) {
    float up = d.y;
    vec3 c = up > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55))
                      : mix(uSkyHorizon, uSkyBottom, pow(clamp(-up, 0.0, 1.0), 0.35));
    c += uSkyHorizon * 0.35 * exp(-abs(up - 0.08) * 9.0);
    return c;
}

void main() {
    vec4 world = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(world.xyz / world.w - uCameraPos);
    vec3 c = SkyColor(d);
    // Tiny dither so the dark gradient does not band in 8 bits.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)) + noise / 255.0, 1.0);
}
