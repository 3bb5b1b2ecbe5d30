#pragma once
// Which font files the interface draws with: asked of fontconfig, so the system's own choice
// and configuration count; Debian's DejaVu files when fontconfig has no TrueType answer.
#include <filesystem>

namespace runtime::ui {

struct FontFiles {
    std::filesystem::path Regular;
    std::filesystem::path Bold;
};

/// Sans-serif TrueType files for DejaVu Sans (or what the system matches for it); looked up once.
const FontFiles& InterfaceFontFiles();

}  // namespace runtime::ui
