# Installing the game (cmake --install, any prefix, DESTDIR honoured) with its desktop entry,
# icons, AppStream metainfo and man pages, and the Debian package built from the same rules
# (cpack -G DEB).
include(GNUInstallDirs)

set(SAMLOC_APP_ID "com.samloc.game")
set(SAMLOC_HOMEPAGE_URL "https://samloc.com/" CACHE STRING "Home page named in the AppStream metainfo")
set(SAMLOC_SCREENSHOT_URL "https://samloc.com/screenshots" CACHE STRING "Folder of the screenshots the AppStream metainfo names (lobby.png, table-finish.png)")
set(SAMLOC_ICON_SIZES 16 22 24 32 48 64 128 256)

set(data_in ${PROJECT_SOURCE_DIR}/data)
set(data_out ${PROJECT_BINARY_DIR}/data)
set(SAMLOC_INSTALL_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR})

# The programs, and the assets where an installed program looks for them (share/samloc beside
# bin, so that the install prefix can move).
install(TARGETS samloc samrules RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/samloc
        PATTERN README.md EXCLUDE)

# The menu entry and the software centres' description.
install(FILES ${data_in}/${SAMLOC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${data_in}/${SAMLOC_APP_ID}.metainfo.xml.in
               ${data_out}/${SAMLOC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${data_out}/${SAMLOC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages.
foreach(page samloc samrules)
  configure_file(${data_in}/${page}.6.in ${data_out}/${page}.6 @ONLY)
  install(FILES ${data_out}/${page}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The icon: the checked-in SVG, and PNGs of the usual sizes drawn from it at build time with
# the SVG support of SDL_image, which the game already links.
add_executable(samloc_render_icon ${PROJECT_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(samloc_render_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
target_compile_options(samloc_render_icon PRIVATE ${SAMLOC_WARNINGS})
set(icon_pngs)
foreach(size IN LISTS SAMLOC_ICON_SIZES)
  list(APPEND icon_pngs ${data_out}/icons/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${data_out}/icons
  COMMAND samloc_render_icon ${data_in}/samloc.svg ${data_out}/icons ${SAMLOC_ICON_SIZES}
  DEPENDS samloc_render_icon ${data_in}/samloc.svg
  COMMENT "Drawing the icon at ${SAMLOC_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(samloc_icons ALL DEPENDS ${icon_pngs})
foreach(size IN LISTS SAMLOC_ICON_SIZES)
  install(FILES ${data_out}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME samloc.png)
endforeach()
install(FILES ${data_in}/samloc.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME samloc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "samloc")
set(CPACK_PACKAGE_CONTACT "samloc maintainers <maintainers@samloc.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vietnamese card game Sâm lốc against computer players")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sâm (Sâm lốc) is the Vietnamese shedding card game for up to four players
with ten cards each. This game is played offline against one, two or three
computer players at the classic table, with a wallet, a profile, daily
missions, bonuses and a leaderboard around it. It speaks Vietnamese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SAMLOC_HOMEPAGE_URL})
# The runtime packages of the libraries the game links (Debian 12 names), and the fonts it
# draws its text (Noto Sans) and suit symbols (DejaVu Sans) with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsqlite3-0, libssl3, libcurl4, libspdlog1.10, libfmt9, fonts-noto-core, fonts-dejavu-core")
include(CPack)
