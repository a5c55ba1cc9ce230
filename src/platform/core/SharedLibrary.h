#pragma once
#include <string>

// The desktop build opens its media and network libraries (SDL2 and its companions, fontconfig, libcurl) the
// first time something uses them, instead of at program start: a headless run that takes no screenshot and
// measures no text maps none of them, and a window maps the sound and image libraries only once it plays a
// sound or sets its icon. Calls go through the headers in platform/sdl/SdlApi.h and the network client, which
// turn `SDL_Foo(...)` into a call through the address looked up here once per call site.
namespace zumlo::lazy {

enum class Library { Sdl, Ttf, Image, Mixer, Fontconfig, Curl };

// The file the library is opened from (its soname).
const char* FileName(Library lib);

// Opens the library the first time it is asked for (later calls give the first answer at once). False when
// it cannot be opened; `error` then says which file and why. Thread-safe.
bool Load(Library lib, std::string* error = nullptr);

// The address of one of the library's functions, opening the library first. A library or function that is
// missing ends the program with one line naming it: callers reach a library only after Load said yes, so
// this happens only with a library older than the one the game was built against.
void* Function(Library lib, const char* name);

// Opens another file instead of the library's own, before its first use (tests of a missing library).
void UseFileForTest(Library lib, const char* fileName);

}  // namespace zumlo::lazy

// The call `fn(...)` through the library's function of that name, looked up once per call site.
#define ZUMLO_LAZY_CALL(lib, fn)                                                                          \
    ([]() {                                                                                               \
        static const auto address = reinterpret_cast<decltype(&::fn)>(::zumlo::lazy::Function(lib, #fn)); \
        return address;                                                                                   \
    }())
