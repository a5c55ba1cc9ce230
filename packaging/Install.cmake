# cmake --install: the game under a prefix in the places a desktop looks, and the Debian package of it.

# The installed game is linked on its own, without the build tree's resources path: it looks for its
# resources beside its prefix only.
add_executable(zumlo_installed src/main.cpp)
target_link_libraries(zumlo_installed PRIVATE zumlo_app zumlo_resources_installed)
target_compile_definitions(zumlo_installed PRIVATE ZUMLO_APP_ID="${ZUMLO_APP_ID}")
set_target_properties(zumlo_installed PROPERTIES OUTPUT_NAME zumlo RUNTIME_OUTPUT_DIRECTORY
                                                                   ${CMAKE_CURRENT_BINARY_DIR}/installed)
add_dependencies(zumlo_installed zumlo_http)
install(TARGETS zumlo_installed RUNTIME DESTINATION ${ZUMLO_INSTALL_BINDIR})
# Opened at run time, never linked: a plain file (0644), as a shared library is installed.
install(TARGETS zumlo_http LIBRARY DESTINATION ${ZUMLO_INSTALL_MODULEDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zumlo)

# The launcher's icons and the window's (the 128 px one), drawn from the one SVG.
add_executable(zumlo_render_icon packaging/render_icon.cpp)
target_link_libraries(zumlo_render_icon PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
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

# The package's documents: the copyright in Debian's machine-readable form, the changelog and the manual
# page, these two compressed as Debian's policy asks (gzip -9n: no name or time inside, so the bytes repeat).
set(ZUMLO_MAINTAINER "Zumlo Games <packages@zumlogames.com>")
execute_process(COMMAND date -u -R -d "${ZUMLO_RELEASE_DATE} 12:00" OUTPUT_VARIABLE ZUMLO_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
configure_file(packaging/zumlo.6.in ${CMAKE_CURRENT_BINARY_DIR}/doc/zumlo.6 @ONLY)
set(ZUMLO_DOCS)
foreach(doc changelog zumlo.6)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/doc/${doc}.gz
                     COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/doc/${doc}
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/${doc} VERBATIM)
  list(APPEND ZUMLO_DOCS ${CMAKE_CURRENT_BINARY_DIR}/doc/${doc}.gz)
endforeach()
add_custom_target(zumlo_docs ALL DEPENDS ${ZUMLO_DOCS})
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zumlo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/zumlo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# cpack: zumlo_<version>_amd64.deb. dpkg-shlibdeps finds the libraries the binary and the HTTP module link;
# the font is looked up by name (fontconfig), so the package names it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumlo)
set(CPACK_PACKAGE_VENDOR "Zumlo Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-block puzzle: make a row or a column add up to ten")
# Lines of the long description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Drag shapes of numbered tiles from the tray onto a 6 x 6 board.\n\
A row or a column whose tiles add up to exactly ten clears, with a rising\n\
combo multiplier and cascades. The game ends when no shape of the tray fits\n\
anywhere.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUMLO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zumlogames.com")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand")
set(CPACK_STRIP_FILES ON)
# Packing the same tree again gives the same bytes: every time in the package is the last commit's.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/CPackTimes.cmake)
set(CPACK_ZUMLO_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
include(CPack)
