# The Debian package of the engine (tools/package): the program and the script API's files, with
# its dependencies taken from the libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lunette)
set(CPACK_PACKAGE_VENDOR "lunette developers")
set(CPACK_PACKAGE_CONTACT "lunette developers <lunette@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "lunette mounts ../assets/sandbox (relative to the working directory) and runs\n\
scripts/main.lua from it; the script builds the engine, spawns entities with AVIF\n\
images, plays Ogg Vorbis sounds, reads the keyboard and runs the main loop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL and EGL libraries at run time, so the linked libraries do not name them; the
# default font of texts is read from fonts-dejavu-core's files at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
# lunette-ship packs a game with zip and unzip.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", zip, unzip")
include(CPack)
