#version 330 core
// Plain copy of _MainTex.
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;

void main() { fragColor = texture(_MainTex, vUV); }
