# Installing the game like a desktop game: `cmake --install build --prefix PREFIX` puts
#   bin/flipside                          the game
#   share/flipside/                       its assets (found from the binary's folder)
#   share/applications/, share/metainfo/  the launcher entry and the AppStream metadata
#   share/icons/hicolor/NxN/apps/         the icon, painted at build time
#   share/man/man6/flipside.6.gz          the man page, made from `flipside --help`
include(GNUInstallDirs)

set(FLIPSIDE_APP_ID com.tarnu.flipsidemoto)
# The date of this version's release; set it with the version in project().
set(FLIPSIDE_RELEASE_DATE 2026-12-25)

# The installed binary finds its assets relative to itself, so any prefix works.
file(RELATIVE_PATH FLIPSIDE_ASSETS_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/flipside)
target_compile_definitions(engine PUBLIC FLIPSIDE_ASSETS_FROM_BINARY="${FLIPSIDE_ASSETS_FROM_BINARY}")

set(FLIPSIDE_DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

# The icon at every size of the hicolor theme.
add_executable(flipside_make_icons ${FLIPSIDE_ROOT}/desktop/IconArt.cpp ${FLIPSIDE_ROOT}/desktop/make_icons.cpp)
target_link_libraries(flipside_make_icons PRIVATE engine)
set(FLIPSIDE_ICON_SIZES 16 24 32 48 64 128 256)
set(icons)
foreach(size ${FLIPSIDE_ICON_SIZES})
  list(APPEND icons ${FLIPSIDE_DESKTOP_OUT}/icons/${size}x${size}/apps/${FLIPSIDE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND flipside_make_icons ${FLIPSIDE_DESKTOP_OUT}/icons
  DEPENDS flipside_make_icons
  COMMENT "Painting the launcher icon")

# The man page, from the binary's own help.
set(FLIPSIDE_MAN_PAGE ${FLIPSIDE_DESKTOP_OUT}/flipside.6.gz)
add_custom_command(OUTPUT ${FLIPSIDE_MAN_PAGE}
  COMMAND sh ${FLIPSIDE_ROOT}/desktop/make-manpage $<TARGET_FILE:flipside> ${FLIPSIDE_RELEASE_DATE}
          > ${FLIPSIDE_DESKTOP_OUT}/flipside.6
  COMMAND gzip -9nf ${FLIPSIDE_DESKTOP_OUT}/flipside.6
  DEPENDS flipside ${FLIPSIDE_ROOT}/desktop/make-manpage
  COMMENT "Making the man page from flipside --help")

add_custom_target(flipside_desktop_files ALL DEPENDS ${icons} ${FLIPSIDE_MAN_PAGE})

configure_file(${FLIPSIDE_ROOT}/desktop/${FLIPSIDE_APP_ID}.metainfo.xml
  ${FLIPSIDE_DESKTOP_OUT}/${FLIPSIDE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS flipside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${FLIPSIDE_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/flipside
  PATTERN "*.md" EXCLUDE)
install(FILES ${FLIPSIDE_ROOT}/desktop/${FLIPSIDE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FLIPSIDE_DESKTOP_OUT}/${FLIPSIDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${FLIPSIDE_DESKTOP_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${FLIPSIDE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The tests install into a scratch prefix and package into a scratch folder.
if(TARGET flipside_tests)
  target_compile_definitions(flipside_tests PRIVATE FLIPSIDE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    FLIPSIDE_CMAKE="${CMAKE_COMMAND}" FLIPSIDE_CPACK="${CMAKE_CPACK_COMMAND}")
  add_dependencies(flipside_tests flipside_desktop_files)
endif()
