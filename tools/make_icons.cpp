// Draws the game's icon (two fighters trading blows inside the ropes) at every size the desktop
// asks for, as RGBA PNG files named <size>.png. Shapes are signed distances sampled 8×8 times
// per pixel, so every size is drawn from the shapes rather than scaled from another image, and
// the files come out byte-identical on every run.
// Usage: make_icons [output folder]   (default: the source tree's packaging/icons)
#include "runtime/render/PngFile.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec4;

// Distances in icon units: the icon spans 0..1, y down. Negative inside.
float Circle(vec2 p, vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float Capsule(vec2 p, vec2 a, vec2 b, float radius) {
    const vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab)) - radius;
}

float RoundedSquare(vec2 p, float inset, float corner) {
    const vec2 q = glm::abs(p - vec2(0.5f)) - vec2(0.5f - inset - corner);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// Inside the trapezoid between two horizontal edges (top narrower), by edge distances.
float Trapezoid(vec2 p, float top, float bottom, float topHalf, float bottomHalf) {
    const float t = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f);
    const float half = topHalf + (bottomHalf - topHalf) * t;
    return std::max({top - p.y, p.y - bottom, std::abs(p.x - 0.5f) - half});
}

vec4 Rgb(unsigned hex) { return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1}; }

struct Fighter {
    vec2 head, neck, hips, leadHand, rearHand, leadFoot, rearFoot;
    vec4 colour;
};

const Fighter Red{{0.33f, 0.27f}, {0.35f, 0.35f}, {0.38f, 0.54f}, {0.55f, 0.33f}, {0.42f, 0.44f},
                  {0.47f, 0.75f}, {0.28f, 0.75f}, Rgb(0xd8382e)};
const Fighter Blue{{0.69f, 0.31f}, {0.66f, 0.38f}, {0.62f, 0.56f}, {0.52f, 0.42f}, {0.56f, 0.47f},
                   {0.55f, 0.75f}, {0.74f, 0.75f}, Rgb(0x2f6fd8)};

// The fighter's distance: limbs as capsules, the head and gloves as circles.
float FighterShape(vec2 p, const Fighter& f, float grow) {
    const vec2 shoulder = f.neck + vec2(0, 0.02f);
    float d = Circle(p, f.head, 0.062f + grow);
    d = std::min(d, Capsule(p, f.neck, f.hips, 0.058f + grow));
    d = std::min(d, Capsule(p, shoulder, f.leadHand, 0.026f + grow));
    d = std::min(d, Capsule(p, shoulder, f.rearHand, 0.026f + grow));
    d = std::min(d, Circle(p, f.leadHand, 0.042f + grow));
    d = std::min(d, Circle(p, f.rearHand, 0.038f + grow));
    d = std::min(d, Capsule(p, f.hips, f.leadFoot, 0.032f + grow));
    d = std::min(d, Capsule(p, f.hips, f.rearFoot, 0.032f + grow));
    return d;
}

// The colour at one point, painted back to front; transparent outside the tile.
vec4 Paint(vec2 p) {
    if (RoundedSquare(p, 0.02f, 0.16f) > 0) return vec4(0);
    vec4 colour = glm::mix(Rgb(0x263047), Rgb(0x0d1119), p.y);
    if (RoundedSquare(p, 0.02f, 0.16f) > -0.012f) colour = Rgb(0x3a4660);  // rim
    const float posts[] = {0.12f, 0.88f};
    if (Trapezoid(p, 0.60f, 0.84f, 0.30f, 0.40f) < 0) colour = glm::mix(Rgb(0xd9dce3), Rgb(0xa9aebb), (p.y - 0.6f) / 0.24f);
    if (Trapezoid(p, 0.84f, 0.90f, 0.40f, 0.40f) < 0) colour = Rgb(0x7d1f1a);  // apron
    for (const Fighter* f : {&Red, &Blue}) {
        if (FighterShape(p, *f, 0.016f) < 0) colour = Rgb(0x10131a);  // outline
        if (FighterShape(p, *f, 0) < 0) colour = f->colour;
    }
    for (float x : posts)
        if (Capsule(p, {x, 0.44f}, {x, 0.86f}, 0.022f) < 0) colour = Rgb(0xb8bcc6);
    const unsigned ropes[] = {0xe23b30, 0xf2f2f2, 0x2f6fd8};
    for (int i = 0; i < 3; ++i)
        if (Capsule(p, {posts[0], 0.50f + 0.08f * i}, {posts[1], 0.50f + 0.08f * i}, 0.011f) < 0) colour = Rgb(ropes[i]);
    return colour;
}

// Rows bottom first, as the PNG writer takes them.
std::vector<std::uint8_t> Draw(int size) {
    constexpr int Samples = 8;
    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            vec4 sum(0);  // premultiplied, so edges blend toward transparent, not black
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const vec4 c = Paint({(x + (sx + 0.5f) / Samples) / size, (y + (sy + 0.5f) / Samples) / size});
                    sum += vec4(glm::vec3(c) * c.w, c.w);
                }
            sum /= float(Samples * Samples);
            const vec4 straight = sum.w > 0 ? vec4(glm::vec3(sum) / sum.w, sum.w) : vec4(0);
            std::uint8_t* out = &rgba[(std::size_t(size - 1 - y) * size + x) * 4];
            for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(std::lround(std::clamp(straight[i], 0.0f, 1.0f) * 255));
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::path(RINGSIDE_SOURCE_DIR) / "packaging" / "icons";
    try {
        std::filesystem::create_directories(folder);
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
            const auto file = folder / (std::to_string(size) + ".png");
            runtime::render::WritePng(file, size, size, Draw(size));
            std::printf("%4d px  %s\n", size, file.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
