# The Debian package, built by CPack from the install rules (cmake/Install.cmake):
#   cpack --config build/CPackConfig.cmake -B DIR     (scripts/package does this)
# Library dependencies are read from the binary by dpkg-shlibdeps; what the game loads
# at run time without linking it (OpenGL / OpenGL ES through libepoxy, the font) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flipside-moto)
set(CPACK_PACKAGE_VENDOR Tarnu)
# No public address yet: the .invalid domain says so instead of guessing one.
set(CPACK_PACKAGE_CONTACT "Tarnu <packages@tarnu.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "motorbike stunt and trial game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Ride a physically simulated trial bike with a jointed rider through obstacle levels in
the Desert, the Snow and on a Ship, throw front and back flips, and reach the finish
without the rider's body touching anything. Race a computer opponent for a cash stake,
earn a world rank and spend your cash on bikes and parts in the garage.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2, libgl1-mesa-dri | libgl1-amber-dri, fonts-dejavu-core")
include(CPack)
