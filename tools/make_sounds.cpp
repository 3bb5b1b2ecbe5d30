// Writes every sound effect and music loop of the game as a WAV file (mono, 22050 Hz, 16-bit).
// Usage: make_sounds [output folder]   (default: the source tree's assets/sounds)
#include "sounds/Effects.h"
#include "sounds/Music.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <utility>

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::path(RINGSIDE_SOURCE_ASSET_DIR) / "sounds";
    const std::pair<const char*, std::function<synth::Signal()>> sounds[] = {
        {"Punch", synth::Punch},  {"GenericHit", synth::GenericHit}, {"Dismember", synth::Dismember},
        {"Slip", synth::Slip},    {"Select", synth::Select},         {"Menu", synth::MenuMusic},
        {"Game", synth::GameMusic},
    };
    try {
        std::filesystem::create_directories(folder);
        for (const auto& [name, make] : sounds) {
            const synth::Signal signal = make();
            const auto file = folder / (std::string(name) + ".wav");
            synth::WriteWav(file, signal);
            std::printf("%-12s %6.2f s  %s\n", name, double(signal.size()) / synth::Rate, file.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
