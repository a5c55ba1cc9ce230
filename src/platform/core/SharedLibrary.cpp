/*
 * Opens shared libraries on first use and looks up functions in them. A table holds one slot per
 * Library value with its file name, handle and error. Load opens a slot once and reports that
 * stored outcome from then on; Function goes through Load first and ends the process with status 2
 * when the library or the symbol is missing.
 */
#include "platform/core/SharedLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace zumlo::lazy {

namespace {

struct Slot {
    const char* file;
    std::once_flag once;
    void* handle = nullptr;
    std::string error;
};

// Sonames: the part of a library's name that changes only with its ABI.
Slot slots[] = {
    {"libSDL2-2.0.so.0", {}, nullptr, {}},       {"libSDL2_ttf-2.0.so.0", {}, nullptr, {}},
    {"libSDL2_image-2.0.so.0", {}, nullptr, {}}, {"libSDL2_mixer-2.0.so.0", {}, nullptr, {}},
    {"libfontconfig.so.1", {}, nullptr, {}},     {"libcurl.so.4", {}, nullptr, {}},
};

// The enum value is the row index, so the rows of `slots` must keep the order of Library: Curl is
// 5, the sixth row.
Slot& SlotOf(Library lib) { return slots[static_cast<int>(lib)]; }

void Open(Slot& slot) {
#ifdef __EMSCRIPTEN__
    slot.error = "no shared libraries in the browser build";
#else
    // RTLD_LOCAL: each companion library finds SDL2 through its own dependency on it, which is this same
    // instance once it is open.
    slot.handle = dlopen(slot.file, RTLD_NOW | RTLD_LOCAL);
    if (!slot.handle) {
        // Reading dlerror also clears it, so the text is fetched once and kept; it may be null.
        const char* why = dlerror();
        slot.error = std::string("cannot open ") + slot.file + (why ? std::string(": ") + why : std::string());
    }
#endif
}

}  // namespace

const char* FileName(Library lib) { return SlotOf(lib).file; }

bool Load(Library lib, std::string* error) {
    Slot& slot = SlotOf(lib);
    // Open returns normally even on failure, which marks the flag as done: a failed open is not
    // retried.
    std::call_once(slot.once, [&slot] { Open(slot); });
    if (!slot.handle && error) *error = slot.error;
    return slot.handle != nullptr;
}

void* Function(Library lib, const char* name) {
    std::string error;
    if (!Load(lib, &error)) {
        std::fprintf(stderr, "zumlo: %s\n", error.c_str());
        std::exit(2);
    }
    void* address = nullptr;
#ifndef __EMSCRIPTEN__
    address = dlsym(SlotOf(lib).handle, name);
#endif
    if (!address) {
        std::fprintf(stderr, "zumlo: %s has no %s (the game needs a newer version of it)\n", FileName(lib), name);
        std::exit(2);
    }
    return address;
}

// Only the pointer is stored, so the string must outlive its use by Open and FileName.
void UseFileForTest(Library lib, const char* fileName) { SlotOf(lib).file = fileName; }

}  // namespace zumlo::lazy
