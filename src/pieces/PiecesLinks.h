#pragma once
// Neighbouring components the pieces call into, used once their code is in the tree (temporary, while
// the other parts land).
#if __has_include("presentation/AudioClip_Manager.cpp")
#include "presentation/AudioClip_Manager.h"
#define ZUMLO_HAVE_AUDIO 1
#else
#define ZUMLO_HAVE_AUDIO 0
#endif
#if __has_include("presentation/Color_Handler.cpp")
#include "presentation/Color_Handler.h"
#define ZUMLO_HAVE_COLORS 1
#else
#define ZUMLO_HAVE_COLORS 0
#endif
#if __has_include("presentation/Settings_Handler.h")
#include "presentation/Settings_Handler.h"
#define ZUMLO_HAVE_SETTINGS 1
#else
#define ZUMLO_HAVE_SETTINGS 0
#endif
#if __has_include("presentation/SaveManager.cpp")
#include "presentation/SaveManager.h"
#define ZUMLO_HAVE_SAVE 1
#else
#define ZUMLO_HAVE_SAVE 0
#endif
#if __has_include("services/Custom_IDN.cpp")
#include "services/Custom_IDN.h"
#define ZUMLO_HAVE_SERVICES 1
#else
#define ZUMLO_HAVE_SERVICES 0
#endif
