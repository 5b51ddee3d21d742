# `make package`: two Debian packages, quorvel-bot (the program and its desktop
# files) and quorvel-bot-gameworld (the local game world for trying it out).
if(TARGET quorvel-gameworld)
  install(TARGETS quorvel-gameworld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT gameworld)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/gameworld/worlds/demo.json
          DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel-bot/worlds COMPONENT gameworld)
endif()

set(QUORVEL_PACKAGE_MAINTAINER "Quorvel Bot developers <packages@quorvelbot.org>"
    CACHE STRING "Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel-bot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvel Bot developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL bot)
if(TARGET quorvel-gameworld)
  list(APPEND CPACK_COMPONENTS_ALL gameworld)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVEL_HOMEPAGE})
# Library dependencies are read from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_BOT_PACKAGE_NAME quorvel-bot)
# The toolkit's own texts (the progress dialog's Cancel, its command-line complaints)
# in the player's language.
set(CPACK_DEBIAN_BOT_PACKAGE_RECOMMENDS wx3.2-i18n)
# First line: the summary; then the long description.
set(CPACK_COMPONENT_BOT_DESCRIPTION
    "Desktop assistant for the browser strategy game
Logs in with the game account, shows rank, tribe, alliance and villages,
makes one village active and shows its resource fields, stocks and a
planner for build queues of field upgrades. It only reads the game's
pages; it never orders a build.")
set(CPACK_DEBIAN_GAMEWORLD_PACKAGE_NAME quorvel-bot-gameworld)
set(CPACK_DEBIAN_GAMEWORLD_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAMEWORLD_DESCRIPTION
    "Local game world for trying Quorvel Bot
A small HTTP server that plays the game's web server on this machine,
with a demo world, for trying the bot without a game account.")

include(CPack)
