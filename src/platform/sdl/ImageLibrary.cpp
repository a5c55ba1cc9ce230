#include "platform/sdl/ImageLibrary.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL_image.h>
#endif

namespace zumlo::sdl {

#ifdef __EMSCRIPTEN__  // linked in whole with the page
const ImageLibrary* Images() {
    static const ImageLibrary images{IMG_LoadSizedSVG_RW, IMG_Load_RW, IMG_SavePNG_RW};
    return &images;
}
#else
namespace {
template <typename F>
bool Find(void* object, const char* name, F& into) {
    into = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    return into != nullptr;
}
}  // namespace

const ImageLibrary* Images() {
    static ImageLibrary images;
    static bool tried = false, found = false;
    if (!tried) {
        tried = true;
        // Kept open for the rest of the run: the surfaces it makes are SDL's own and outlive no call.
        if (void* object = SDL_LoadObject("libSDL2_image-2.0.so.0"))
            found = Find(object, "IMG_LoadSizedSVG_RW", images.loadSizedSvg) &&
                    Find(object, "IMG_Load_RW", images.load) && Find(object, "IMG_SavePNG_RW", images.savePng);
    }
    if (!found) SDL_SetError("SDL2_image (libSDL2_image-2.0.so.0) could not be opened");
    return found ? &images : nullptr;
}
#endif

}  // namespace zumlo::sdl
