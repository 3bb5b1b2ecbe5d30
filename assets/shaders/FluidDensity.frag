#version 330 core
// Adds one drop's density (alpha) and its density-weighted colour (rgb); drawn additively.
in vec2 vCorner;
in vec4 vColor;
uniform float _Strength;
out vec4 fragColor;

void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float falloff = 1.0 - r2;
    float density = falloff * falloff * _Strength;
    fragColor = vec4(vColor.rgb * density, density);
}
