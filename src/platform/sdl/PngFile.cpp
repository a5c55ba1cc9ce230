/*
 * Converts between SDL surfaces and PNG data, with one pair of functions for the web build and
 * another for the rest, chosen when compiling. Encoding first copies the surface to 24-bit RGB,
 * then fills a caller's string in memory, so writing a file is left to the caller. Loading goes
 * from a path to a new surface that the caller owns. Failures come back as false or nullptr, with
 * a reason if the caller passed somewhere to put it.
 */
#include "platform/sdl/PngFile.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL_image.h>
#else
#include <png.h>
#endif

namespace zumlo::sdl {

namespace {
// Frees an SDL surface at the end of a scope.
struct SurfaceDeleter {
    // Owned, and may be null: a failed conversion leaves nothing to free.
    SDL_Surface* s;
    ~SurfaceDeleter() {
        if (s) SDL_FreeSurface(s);
    }
};
}  // namespace

#ifdef __EMSCRIPTEN__

namespace {
size_t SDLCALL AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 SDLCALL NoSize(SDL_RWops*) { return -1; }
Sint64 SDLCALL NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t SDLCALL NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// The sink came from SDL_AllocRW, so closing it must free it; the string behind it stays with the
// caller.
int SDLCALL FreeSink(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool EncodePng(SDL_Surface* surface, std::string& out, std::string* error) {
    out.clear();
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        if (error) *error = "out of memory";
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = NoSize;
    sink->seek = NoSeek;
    sink->read = NoRead;
    sink->write = AppendToString;
    sink->close = FreeSink;
    sink->hidden.unknown.data1 = &out;
    SurfaceDeleter opaque{SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0)};
    // The final 1 has the save close the sink, which frees it through FreeSink, so it must not be
    // touched afterwards. If the RGB copy failed, the surface is saved as it is.
    if (IMG_SavePNG_RW(opaque.s ? opaque.s : surface, sink, 1) != 0 || out.empty()) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

SDL_Surface* LoadPng(const std::string& path, int, std::string* error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s && error) *error = IMG_GetError();
    return s;
}

#else

bool EncodePng(SDL_Surface* surface, std::string& out, std::string* error) {
    out.clear();
    // The picture is opaque; writing no alpha keeps viewers from showing it see-through.
    SurfaceDeleter rgb{SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0)};
    if (!rgb.s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb.s->w);
    image.height = static_cast<png_uint_32>(rgb.s->h);
    image.format = PNG_FORMAT_RGB;
    // Eight bits a channel: a row's stride in components is its pitch in bytes.
    const png_int_32 stride = rgb.s->pitch;
    png_alloc_size_t bytes = 0;
    // With no buffer, libpng only reports the size needed; the second call fills the buffer and
    // sets the length really written. SDL may pad rows: five RGB pixels take 15 bytes but a pitch
    // of 16, hence the explicit stride.
    if (png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb.s->pixels, stride, nullptr)) {
        out.resize(bytes);
        if (png_image_write_to_memory(&image, out.data(), &bytes, 0, rgb.s->pixels, stride, nullptr)) {
            out.resize(bytes);
            return true;
        }
    }
    if (error) *error = image.message[0] ? image.message : "libpng could not write it";
    png_image_free(&image);
    out.clear();
    return false;
}

SDL_Surface* LoadPng(const std::string& path, int maxSide, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const std::string& why) -> SDL_Surface* {
        if (error) *error = why;
        png_image_free(&image);
        return nullptr;
    };
    if (!png_image_begin_read_from_file(&image, path.c_str())) return fail(image.message);
    // Only the header has been read here, so an oversized picture costs no pixel memory. With a
    // limit of 1024, a side of 1024 passes and 1025 is refused.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide))
        return fail(std::to_string(image.width) + "x" + std::to_string(image.height) + " is not an icon's size");
    // Has libpng convert any PNG to four bytes a pixel in the order R, G, B, A, which SDL's RGBA32
    // matches on either byte order.
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                    32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(SDL_GetError());
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        SDL_FreeSurface(s);
        return fail(image.message);
    }
    return s;
}

#endif

}  // namespace zumlo::sdl
