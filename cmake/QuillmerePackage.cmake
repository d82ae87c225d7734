# A Debian package of what `cmake --install` puts under /usr:
#   cpack --config build/CPackConfig.cmake -B <folder>
# (scripts/install-check makes one, installs it with apt and starts the program from it).
#
# The libraries the program opens itself when first needed (FFmpeg's, mpv's, OpenSSL's crypto,
# Avahi's client, libheif: platform/RuntimeLibrary.h) are no dependency a scan of the program's
# file can see, so their packages are named here, as dpkg knew them at configure time
# (src/CMakeLists.txt); dpkg-shlibdeps adds the packages of the libraries the program links (Qt,
# the C++ runtime). The exports run the ffmpeg program. Qt loads what draws the window's symbols
# and reads their theme, which no scan of the program finds either: the SVG icon engine
# (libqt6svg6), the breeze icons, its image formats (the team crests), its own texts in the
# interface's language; the diagram editor's ball button is a colour emoji (Noto's font); the
# time zones give the documents' local dates. scripts/install-check runs the installed program
# and checks that every file it uses comes with these. What only some features need is
# recommended: the discovery daemon for the link to tablets, mdbtools for presentations, an
# opener for folders.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Video analysis for basketball coaches")
set(CPACK_PACKAGE_DESCRIPTION "Tag the actions of a match video live, build productions of clips, \
draw plays and export them.")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <quillmere@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
get_property(_qm_runtime_packages GLOBAL PROPERTY QUILLMERE_RUNTIME_PACKAGES)
set(_qm_depends ${_qm_runtime_packages} ffmpeg libqt6svg6 breeze-icon-theme
    qt6-image-formats-plugins qt6-translations-l10n fonts-noto-color-emoji tzdata)
list(REMOVE_DUPLICATES _qm_depends)
list(JOIN _qm_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "avahi-daemon, mdbtools, xdg-utils")
# The build's line tables stay in the build; a package of the stripped files is made in seconds.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
