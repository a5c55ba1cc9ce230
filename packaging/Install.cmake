# cmake --install: the game under a prefix in the places a desktop looks, and the Debian package of it.

# The installed game is linked on its own, without the build tree's resources path: it looks for its
# resources beside its prefix only.
add_executable(zumlo_installed src/main.cpp)
target_link_libraries(zumlo_installed PRIVATE zumlo_app zumlo_resources_installed)
target_compile_definitions(zumlo_installed PRIVATE ZUMLO_APP_ID="${ZUMLO_APP_ID}")
set_target_properties(zumlo_installed PROPERTIES OUTPUT_NAME zumlo RUNTIME_OUTPUT_DIRECTORY
                                                                   ${CMAKE_CURRENT_BINARY_DIR}/installed)
install(TARGETS zumlo_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zumlo)

# The launcher's icons, drawn from the one SVG by the same renderer the window's icon comes from.
add_executable(zumlo_render_icon packaging/render_icon.cpp)
target_link_libraries(zumlo_render_icon PRIVATE PkgConfig::SDL2)
set(ZUMLO_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/zumlo.svg)
set(ZUMLO_ICON_PNGS)
foreach(size 48 64 128 256 512)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/${ZUMLO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
                     # A sanitizer build's leak report on SDL's own start-up must not fail the build.
                     COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                             $<TARGET_FILE:zumlo_render_icon> ${ZUMLO_ICON_SVG} ${size} ${png}
                     DEPENDS zumlo_render_icon ${ZUMLO_ICON_SVG}
                     COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND ZUMLO_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zumlo_icons ALL DEPENDS ${ZUMLO_ICON_PNGS})
install(FILES ${ZUMLO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZUMLO_APP_ID}.svg)

configure_file(packaging/zumlo.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/${ZUMLO_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ZUMLO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/zumlo.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${ZUMLO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ZUMLO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# cpack: zumlo_<version>_amd64.deb, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumlo)
set(CPACK_PACKAGE_VENDOR "Zumlo Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-block puzzle: make a row or a column add up to ten")
set(CPACK_PACKAGE_DESCRIPTION "Drag shapes of numbered tiles from the tray onto a 6 x 6 board. A row or a \
column whose tiles add up to exactly ten clears, with a rising combo multiplier and cascades. The game ends \
when no shape of the tray fits anywhere.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zumlo Games")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zumlogames.com")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game opens its media and network libraries when it first uses them, so no link of the binary names
# them for dpkg-shlibdeps: the package lists them, at the versions it was built against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= ${SDL2_sdl2_VERSION}), \
libsdl2-ttf-2.0-0 (>= ${SDL2_SDL2_ttf_VERSION}), libsdl2-image-2.0-0 (>= ${SDL2_SDL2_image_VERSION}), \
libsdl2-mixer-2.0-0 (>= ${SDL2_SDL2_mixer_VERSION}), libfontconfig1 (>= ${FONTCONFIG_VERSION}), \
libcurl4 (>= ${CURL_VERSION})")
set(CPACK_STRIP_FILES ON)
include(CPack)
