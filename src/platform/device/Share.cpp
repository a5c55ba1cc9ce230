/*
 * Builds raw RGBA pictures, encodes them as PNG without compressing, and carries a share from the
 * game to the front end and its result back. StartActivity records the intent and passes subject
 * and text to Application::ShareText; the answer arrives through ReportOutcome and waits in a
 * single slot until TakeOutcome empties it. A picture marked as the screen skips the encoder and
 * takes finished PNG bytes from the capture callback, which has to be set beforehand.
 */
#include "platform/device/Share.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/device/Application.h"

namespace zumlo {

// A width or height of zero or less gives a default texture, for which empty() is true.
Texture2D Texture2D::Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Texture2D t;
    if (width <= 0 || height <= 0) return t;
    t.width = width;
    t.height = height;
    // Widened to size_t before multiplying, so the product is not computed in int.
    t.pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < t.pixels.size(); i += 4) {
        t.pixels[i] = r;
        t.pixels[i + 1] = g;
        t.pixels[i + 2] = b;
        t.pixels[i + 3] = a;
    }
    return t;
}

Texture2D Texture2D::Screen() {
    Texture2D t;
    t.screen = true;
    return t;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (screen) {
        std::vector<uint8_t> png;
        // A capture that fails halfway may leave bytes behind; clearing them keeps "empty means
        // failure" true for callers.
        if (!ShareAction::CaptureScreen(png)) png.clear();
        return png;
    }
    // The fields are public and can be changed separately, so the buffer must match the size
    // exactly before it is read.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return {};
    return EncodePNG(width, height, pixels);
}

// With duplicate names the first one put wins. The pointer leads into `extras`, so a later
// putExtra can invalidate it.
const ShareIntent::Extra* ShareIntent::extra(const std::string& name) const {
    for (auto& e : extras)
        if (e.name == name) return &e;
    return nullptr;
}

namespace {

ShareIntent lastIntent;
int started = 0;
// Holds one result: a second report before TakeOutcome replaces the first.
std::optional<ShareOutcome> outcome;
std::function<bool(std::vector<uint8_t>&)> screenCapture;

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // One step per bit, low bit first. For n = 128 seven shifts bring c to 1 and the
            // eighth gives 0xEDB88320, which is t[128].
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Returns the running value without the final inversion; Chunk applies that when it writes the
// checksum.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    const auto& t = CrcTable();
    for (size_t i = 0; i < n; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Most significant byte first, as PNG and the Adler-32 trailer require: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return {};
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<uint8_t> ihdr;
    Put32(ihdr, uint32_t(width));
    Put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
    Chunk(out, "IHDR", ihdr);

    // Scanlines, each led by filter type 0.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> raw;
    // One extra byte per row for the filter type: a 2 x 2 picture has 8-byte rows and needs 18
    // bytes.
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + y * row, rgba.begin() + (y + 1) * row);
    }

    // A zlib stream of stored deflate blocks, then the Adler-32 of the raw data.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block keeps its length in 16 bits, hence the cap. A 100 x 200 picture has 401 *
        // 200 = 80200 raw bytes and becomes blocks of 65535 and 14665.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        // The length is followed by its complement, both low byte first: 14665 (0x3949) is written
        // as 49 39 B6 C6.
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        // Reducing at every byte keeps both sums below 65521, so neither can overflow. Bytes 0 and
        // 5 give a = 6, b = 7 and the checksum 0x00070006.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

void ShareAction::StartActivity(const ShareIntent& intent) {
    lastIntent = intent;
    ++started;
    const auto* text = intent.extra(EXTRA_TEXT);
    const auto* subject = intent.extra(EXTRA_SUBJECT);
    // Without a text the front end is not asked at all, yet the attempt is still counted and its
    // intent kept.
    if (!text || text->values.empty()) return ReportOutcome(ShareOutcome::Failed);
    Application::ShareText(subject && !subject->values.empty() ? subject->values.front() : std::string(),
                           text->values.front());
}

void ShareAction::ReportOutcome(ShareOutcome reported) {
    outcome = reported;
    // The frames that show what came of it run even on a screen that is otherwise still.
    Application::KeepAwake(0.25f);
}

std::optional<ShareOutcome> ShareAction::TakeOutcome() { return std::exchange(outcome, std::nullopt); }

const ShareIntent& ShareAction::LastIntent() { return lastIntent; }
int ShareAction::StartedCount() { return started; }

void ShareAction::SetScreenCapture(std::function<bool(std::vector<uint8_t>&)> capture) {
    screenCapture = std::move(capture);
}

// An unset callback is tested first, since calling an empty std::function throws.
bool ShareAction::CaptureScreen(std::vector<uint8_t>& png) { return screenCapture && screenCapture(png); }

}  // namespace zumlo
