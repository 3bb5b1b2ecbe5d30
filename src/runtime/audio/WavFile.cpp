/*
 * Converts between WAV bytes and WavData. Read loads the whole file, checks the header, then walks
 * the chunks, skipping unknown ones, and returns at the first data chunk. The format chunk has to
 * come earlier, because its channel count decides how the samples are trimmed. Write builds the
 * complete image in memory and hands it to storage::WriteFile in one call. Both directions handle
 * integers byte by byte in little-endian order, so the host's byte order does not matter.
 */
#include "runtime/audio/WavFile.h"

#include "runtime/storage/AtomicFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime::audio {

namespace {

constexpr std::uint16_t PcmFormat = 1;

// The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would not
// fit in an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view why) {
    throw std::runtime_error("sound file '" + file.string() + "': " + std::string(why));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

}  // namespace

WavData WavFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot be opened (missing or unreadable)");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(file, "not a WAV file (no RIFF/WAVE header)");

    WavData data;
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk and is ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        // The loop condition keeps this subtraction from wrapping, and the check keeps every later
        // read of the body inside the buffer.
        if (size > bytes.size() - at - 8) Fail(file, "truncated chunk");
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Fail(file, "format chunk too short");
            if (U16(body) != PcmFormat) Fail(file, "not PCM (only 16-bit PCM is supported)");
            data.Channels = U16(body + 2);
            data.Frequency = int(U32(body + 4));
            if (U16(body + 14) != 16) Fail(file, "not 16-bit (only 16-bit PCM is supported)");
            if (data.Channels < 1 || data.Channels > 2) Fail(file, "only mono or stereo is supported");
            // Also catches stored rates above the int range, which turn negative in the
            // conversion.
            if (data.Frequency <= 0) Fail(file, "sample rate is not positive");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Fail(file, "data chunk before the format chunk");
            data.Samples.resize(size / 2);
            for (std::size_t i = 0; i < data.Samples.size(); ++i) data.Samples[i] = std::int16_t(U16(body + 2 * i));
            // Drops an incomplete last frame: 7 stereo samples become 6.
            data.Samples.resize(data.Samples.size() - data.Samples.size() % std::size_t(data.Channels));
            return data;
        }
        // A 5-byte chunk advances by 14: 8 of header, 5 of body and 1 of padding.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    Fail(file, haveFormat ? "no data chunk" : "no format chunk");
}

void WavFile::Write(const std::filesystem::path& file, const WavData& data) {
    const auto dataBytes = std::uint32_t(data.Samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36; 100
    // samples give 236.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, PcmFormat);
    PutU16(out, std::uint16_t(data.Channels));
    PutU32(out, std::uint32_t(data.Frequency));
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    PutU32(out, std::uint32_t(data.Frequency * data.Channels * 2));
    PutU16(out, std::uint16_t(data.Channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (std::int16_t s : data.Samples) PutU16(out, std::uint16_t(s));
    storage::WriteFile(file, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

}  // namespace runtime::audio
