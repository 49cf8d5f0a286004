/*
 * Checks a clip, builds the complete WAV image in memory and writes it to disk in one go. The Put
 * helpers append header fields and samples to one byte vector, so their call order is the file
 * layout. Failures return through Fail, which fills in the message only if the caller wants one.
 */
#include "game/content/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace game::content {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 is stored as 34
// 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// Copies exactly four characters, so the tag must have at least that many.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

bool WriteWav(const engine::AudioClip& clip, const std::string& path, std::string* error) {
    if (clip.channels <= 0 || clip.channels > 8 || clip.frequency <= 0)
        return Fail(error, "clip \"" + clip.name + "\" has an invalid format");
    if (clip.samples.empty() || clip.samples.size() % static_cast<size_t>(clip.channels) != 0)
        return Fail(error, "clip \"" + clip.name + "\" has no whole frames");
    const uint64_t dataBytes = clip.samples.size() * 2;
    // The RIFF size field is 32 bits and counts the data plus 36 header bytes, so the sum has to
    // fit.
    if (dataBytes > 0xFFFFFFFFull - 36)
        return Fail(error, "clip \"" + clip.name + "\" is too long for a WAV file");

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    const uint16_t channels = static_cast<uint16_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.frequency);
    PutTag(out, "RIFF");
    // The 44-byte header less the 8 bytes of the tag and this size field.
    Put32(out, static_cast<uint32_t>(36 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(dataBytes));
    for (float s : clip.samples) {
        // NaN would pass through the clamp and has no defined integer value, so non-finite samples
        // become silence.
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Full scale maps to 32767 and -32767, symmetric around zero; 0.5 becomes 16384. The cast
        // to unsigned keeps the bit pattern of negative values.
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }

    // Opening empties an existing file, which is why the clip is checked first.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot open " + path + " for writing");
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    // Buffered bytes may reach the disk only on closing, so the state is tested after it to catch
    // a late failure.
    if (!file) {
        std::remove(path.c_str());
        return Fail(error, "cannot write " + path);
    }
    return true;
}

}  // namespace game::content
