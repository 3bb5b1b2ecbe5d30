#version 330 core
// Interface panels that show the game behind them, blurred: the processed frame's mip chain
// sampled at the panel's screen position.
in vec4 vColor;
uniform sampler2D _Blur;
uniform float _BlurLevel;  // mip level: each step halves the detail
uniform vec4 _Color;
out vec4 fragColor;

void main() {
    vec2 screenUV = gl_FragCoord.xy / vec2(textureSize(_Blur, 0));
    fragColor = vec4(textureLod(_Blur, screenUV, _BlurLevel).rgb, 1.0) * vColor * _Color;
}
