# The browser build (emscripten): what differs from the native one in dependencies and the final link.
# ZUMLO_WEB_PREFIX is the folder scripts/web/build-libs.sh installed the libraries into.
set(ZUMLO_WEB_PREFIX "" CACHE PATH "Libraries built for the web")
if(NOT EXISTS "${ZUMLO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ZUMLO_WEB_PREFIX (${ZUMLO_WEB_PREFIX}) holds no web libraries: run scripts/web/build-libs.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${ZUMLO_WEB_PREFIX}")

# nlohmann/json is headers only: the Debian package's copy, alone in a folder of its own so that no other
# system header reaches the web compiler.
file(COPY /usr/include/nlohmann DESTINATION "${CMAKE_BINARY_DIR}/web-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/web-include")

# Each library by its full path: emscripten's own SDL "ports" would be fetched from the network.
add_library(zumlo_sdl_deps INTERFACE)
target_include_directories(zumlo_sdl_deps SYSTEM INTERFACE "${ZUMLO_WEB_PREFIX}/include")
target_link_libraries(zumlo_sdl_deps INTERFACE
  "${ZUMLO_WEB_PREFIX}/lib/libSDL2_ttf.a" "${ZUMLO_WEB_PREFIX}/lib/libfreetype.a"
  "${ZUMLO_WEB_PREFIX}/lib/libSDL2_image.a"
  "${ZUMLO_WEB_PREFIX}/lib/libSDL2.a")
# HTTP is the browser's fetch, called from the client's own script (src/platform/web/HttpClientWeb.cpp).
add_library(zumlo_net_deps INTERFACE)

function(zumlo_web_platform_sources var)
  set(sources ${${var}})
  list(FILTER sources EXCLUDE REGEX "/src/platform/net/HttpClient.cpp$")
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
  list(FILTER web_sources EXCLUDE REGEX "/Web(Main|Backend).cpp$")
  set(${var} ${sources} ${web_sources} PARENT_SCOPE)
endfunction()

function(zumlo_web_executable)
  add_executable(zumlo ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/platform/web/WebBackend.cpp)
  target_link_libraries(zumlo PRIVATE zumlo_app zumlo_resources_installed)
  set(ZUMLO_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page is served from")
  set_target_properties(zumlo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ZUMLO_WEB_SITE}")
  # Fonts cut to the characters the game shows (scripts/web/build.sh makes them).
  set(ZUMLO_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts" CACHE PATH "Folder with the web build's fonts")
  # -O2 rather than -Os: the scene and the first frame run in this code before the first picture, and they run
  # faster by more than the bigger module costs to download and compile.
  target_link_options(zumlo PRIVATE
    $<$<CONFIG:Release>:-O2> -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -lidbfs.js -sFORCE_FILESYSTEM=1
    # SDL's renderer uses none of the WebGL extensions emscripten would otherwise enable one by one.
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sENVIRONMENT=web,worker
    "-sEXPORTED_FUNCTIONS=[\"_main\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"cwrap\",\"UTF8ToString\",\"FS\"]"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--preload-file ${ZUMLO_WEB_FONTS}@/fonts"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/zumlo-storage.js"
    "SHELL:--extern-pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/compile-hints.js")
  set_property(TARGET zumlo APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/zumlo-storage.js"
                                                        "${CMAKE_SOURCE_DIR}/src/platform/web/compile-hints.js")
endfunction()
