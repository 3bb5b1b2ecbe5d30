#version 330 core
// Blood drops as camera-facing quads grown by _Spread, so that neighbouring drops' soft
// halos overlap and merge into one surface once thresholded.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iPosition;
layout(location = 2) in float iSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform float _Spread;
out vec2 vCorner;
out vec4 vColor;

void main() {
    vCorner = aCorner * 2.0;
    vColor = iColor;
    vec3 world = iPosition + (uCamRight * aCorner.x + uCamUp * aCorner.y) * iSize * _Spread;
    gl_Position = uViewProj * vec4(world, 1.0);
}
