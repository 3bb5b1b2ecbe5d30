#version 330 core
// A round drop: shaded as a small sphere, with a highlight, and a soft edge.
in vec2 vCorner;
in vec4 vColor;
uniform vec4 _Color;
out vec4 fragColor;

void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 > 1.0) discard;
    float nz = sqrt(1.0 - r2);
    float highlight = pow(max(dot(normalize(vec3(vCorner, nz)), normalize(vec3(-0.4, 0.5, 0.75))), 0.0), 24.0);
    vec3 c = (vColor.rgb * (0.55 + 0.45 * nz) + highlight * 0.6) * _Color.rgb;
    fragColor = vec4(c, vColor.a * _Color.a * smoothstep(1.0, 0.75, r2));
}
