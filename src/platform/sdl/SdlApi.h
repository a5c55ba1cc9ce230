/*
 * Puts a macro of the same name in front of library functions, so callers go on writing plain SDL
 * code. A macro's name is not expanded again inside its own expansion, so ZUMLO_LAZY_CALL receives
 * the real function name together with the library that holds it. The library headers have to come
 * before the macros, or their own declarations would be rewritten too. Under Emscripten none of
 * the macros exist and the names mean the linked functions.
 */
#pragma once
// SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and fontconfig for the front ends. Include this instead of their
// headers. In the desktop build each function used below is reached through the library opened on first
// use (platform/core/SharedLibrary.h), so the program does not load these libraries at start; the browser
// build links them in and calls them directly.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "platform/core/SharedLibrary.h"

#ifndef __EMSCRIPTEN__
// A function the front ends start to use needs its line here: without it the program fails to link.

#define SDL_GetError ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetError)
#define SDL_SetRenderDrawBlendMode ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetRenderDrawBlendMode)
#define SDL_SetTextureBlendMode ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetTextureBlendMode)
#define SDL_FreeSurface ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_FreeSurface)
// Counts pixels, while SDL_GetWindowSize counts window units. On a high-DPI display at scale 2, a
// 540x960 window has an output of 1080x1920, so drawing takes this size and input the other.
#define SDL_GetRendererOutputSize ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetRendererOutputSize)
// A window holds one renderer at a time, which is why OpenRendererFor destroys a rejected one
// before it asks for the next.
#define SDL_CreateRenderer ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_CreateRenderer)
#define SDL_SetTextureAlphaMod ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetTextureAlphaMod)
#define SDL_SetRenderDrawColor ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetRenderDrawColor)
#define SDL_RenderCopy ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderCopy)
// SDL counts the starts of each subsystem, so a quit must pair with one successful
// SDL_InitSubSystem. The audio and haptics classes keep a flag for this.
#define SDL_QuitSubSystem ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_QuitSubSystem)
#define SDL_InitSubSystem ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_InitSubSystem)
#define SDL_DestroyRenderer ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_DestroyRenderer)
#define SDL_setenv ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_setenv)
#ifndef SDL_free
// Skipped when a header has already made SDL_free a macro, as a second, different definition would
// clash with it. Strings from SDL_GetPrefPath are released with this, not with the program's own
// free.
#define SDL_free ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_free)
#endif
#define SDL_SetTextureScaleMode ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetTextureScaleMode)
#define SDL_SetTextureColorMod ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetTextureColorMod)
#define SDL_SetHint ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetHint)
#define SDL_RenderPresent ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderPresent)
#define SDL_RenderFillRect ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderFillRect)
#define SDL_RenderCopyF ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderCopyF)
#define SDL_RenderCopyExF ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderCopyExF)
#define SDL_HapticClose ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_HapticClose)
#define SDL_GetWindowSize ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetWindowSize)
#define SDL_GetRendererInfo ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetRendererInfo)
#define SDL_GetPrefPath ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetPrefPath)
#define SDL_CreateTextureFromSurface ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_CreateTextureFromSurface)
#define SDL_CreateRGBSurfaceWithFormat ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_CreateRGBSurfaceWithFormat)
#define SDL_getenv ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_getenv)
// Takes whole milliseconds and returns 0 when the time runs out. WaitForNextFrame rounds up, so
// 0.0004 s becomes 1 ms rather than a wait of 0 that returns at once.
#define SDL_WaitEventTimeout ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_WaitEventTimeout)
#define SDL_WaitEvent ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_WaitEvent)
#define SDL_UpdateTexture ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_UpdateTexture)
#define SDL_StopTextInput ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_StopTextInput)
#define SDL_ShowSimpleMessageBox ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_ShowSimpleMessageBox)
#define SDL_SetWindowMinimumSize ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetWindowMinimumSize)
#define SDL_SetWindowIcon ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetWindowIcon)
#define SDL_SetClipboardText ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_SetClipboardText)
#define SDL_RenderGeometry ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderGeometry)
#define SDL_RenderClear ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RenderClear)
// A failed SVG attempt can leave the stream part-way through, so SetWindowIcon seeks back to 0
// before trying the other image formats.
#define SDL_RWseek ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RWseek)
#define SDL_RWclose ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RWclose)
#define SDL_RWFromFile ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_RWFromFile)
// SDL copies the event into its queue and allows this from other threads, so the clip callback can
// push a local variable to wake an idle window.
#define SDL_PushEvent ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_PushEvent)
#define SDL_PollEvent ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_PollEvent)
#define SDL_PauseAudio ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_PauseAudio)
#define SDL_OpenURL ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_OpenURL)
#define SDL_NumHaptics ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_NumHaptics)
#define SDL_IsScreenSaverEnabled ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_IsScreenSaverEnabled)
#define SDL_HapticRumbleSupported ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_HapticRumbleSupported)
#define SDL_HapticRumblePlay ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_HapticRumblePlay)
#define SDL_HapticRumbleInit ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_HapticRumbleInit)
#define SDL_HapticOpen ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_HapticOpen)
#define SDL_GetWindowFlags ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetWindowFlags)
#define SDL_GetPerformanceFrequency ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetPerformanceFrequency)
// Ticks mean nothing until divided by SDL_GetPerformanceFrequency: at 1,000,000 ticks a second, a
// difference of 16,667 is about 0.0167 s.
#define SDL_GetPerformanceCounter ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetPerformanceCounter)
#define SDL_GetDisplayUsableBounds ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GetDisplayUsableBounds)
// Finds glGetString at run time, so the program need not link a GL library. The renderer's context
// must be current when the found function is called.
#define SDL_GL_GetProcAddress ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_GL_GetProcAddress)
#define SDL_FreeRW ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_FreeRW)
#define SDL_EnableScreenSaver ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_EnableScreenSaver)
#define SDL_DisableScreenSaver ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_DisableScreenSaver)
#define SDL_DestroyWindow ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_DestroyWindow)
// Textures belong to their renderer, so they go before SDL_DestroyRenderer, and the renderer goes
// before its window.
#define SDL_DestroyTexture ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_DestroyTexture)
#define SDL_CreateWindow ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_CreateWindow)
#define SDL_CreateTexture ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_CreateTexture)
#define SDL_CreateSoftwareRenderer ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_CreateSoftwareRenderer)
#define SDL_ConvertSurfaceFormat ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_ConvertSurfaceFormat)
#define SDL_ConvertAudio ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_ConvertAudio)
// Fills the conversion record that SDL_ConvertAudio then works from, so it has to come first. A
// negative result is an error and 0 means the formats already match.
#define SDL_BuildAudioCVT ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_BuildAudioCVT)
#define SDL_AllocRW ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Sdl, SDL_AllocRW)

// Text functions need a successful TTF_Init, and fonts are closed before TTF_Quit. Rendered text
// comes back as a surface the caller must free with SDL_FreeSurface.
#define TTF_SetFontWrappedAlign ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_SetFontWrappedAlign)
#define TTF_Quit ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_Quit)
#define TTF_Init ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_Init)
#define TTF_SizeUTF8 ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_SizeUTF8)
#define TTF_SetFontHinting ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_SetFontHinting)
#define TTF_RenderUTF8_Blended_Wrapped ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_RenderUTF8_Blended_Wrapped)
#define TTF_RenderUTF8_Blended ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_RenderUTF8_Blended)
#define TTF_OpenFont ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_OpenFont)
#define TTF_FontLineSkip ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_FontLineSkip)
#define TTF_FontHeight ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_FontHeight)
#define TTF_CloseFont ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Ttf, TTF_CloseFont)

#define IMG_SavePNG_RW ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Image, IMG_SavePNG_RW)
// A second argument of 0 leaves the stream open, so SetWindowIcon still closes it itself, once,
// whichever loader succeeded.
#define IMG_Load_RW ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Image, IMG_Load_RW)
#define IMG_LoadSizedSVG_RW ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Image, IMG_LoadSizedSVG_RW)

// Mix_GetError needs no line in this group: SDL_mixer defines it as SDL_GetError, which is already
// routed above. Passing -1 here returns the channel count without changing it.
#define Mix_AllocateChannels ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_AllocateChannels)
#define Mix_Playing ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_Playing)
#define Mix_HaltChannel ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_HaltChannel)
#define Mix_Volume ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_Volume)
// The last argument counts repeats: 0 plays once and -1 loops until halted, as PlayMusic uses it.
#define Mix_PlayChannel ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_PlayChannel)
#define Mix_Pause ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_Pause)
// For a chunk from Mix_QuickLoad_RAW this frees only the chunk, not the samples, and it stops
// channels still playing it. It must run before Mix_CloseAudio.
#define Mix_FreeChunk ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_FreeChunk)
#define Mix_ReserveChannels ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_ReserveChannels)
// The chunk borrows the caller's buffer, so the samples must outlive it and already be in the
// device's format. The length is in bytes: 1,000 16-bit samples are 2,000.
#define Mix_QuickLoad_RAW ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_QuickLoad_RAW)
// Reports what the device really opened with, which may differ from what Mix_OpenAudio was asked
// for; clips are converted to this.
#define Mix_QuerySpec ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_QuerySpec)
#define Mix_Paused ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_Paused)
#define Mix_OpenAudio ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_OpenAudio)
#define Mix_GetChunk ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_GetChunk)
#define Mix_CloseAudio ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Mixer, Mix_CloseAudio)

// A string from FcPatternGetString lives inside its pattern, so it has to be copied before the
// pattern is destroyed.
#define FcPatternDestroy ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcPatternDestroy)
#define FcPatternGetString ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcPatternGetString)
#define FcNameParse ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcNameParse)
#define FcInit ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcInit)
// Expects a pattern already passed through FcConfigSubstitute and FcDefaultSubstitute; without
// them the match can be wrong. The result is a new pattern that the caller destroys as well.
#define FcFontMatch ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcFontMatch)
#define FcDefaultSubstitute ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcDefaultSubstitute)
#define FcConfigSubstitute ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Fontconfig, FcConfigSubstitute)
#endif
