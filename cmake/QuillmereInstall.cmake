# What `cmake --install build --prefix P` puts under P, as a Linux desktop expects it:
# - the program in P/bin;
# - the peer-channel library in P/lib/quillmere, a folder of the program's own: the program looks
#   for it there from its own resolved folder (platform/peer/PeerChannelsLibrary.cpp), so bin and
#   lib/quillmere keep that relation whatever CMAKE_INSTALL_LIBDIR says;
# - the desktop entry, the icons of the hicolor theme and the AppStream metainfo under P/share.
include(GNUInstallDirs)

set(QUILLMERE_INSTALL_BINDIR bin)
set(QUILLMERE_INSTALL_PRIVATE_LIBDIR lib/quillmere)
set(_desktop ${PROJECT_SOURCE_DIR}/resources/desktop/${QUILLMERE_APP_ID}.desktop)
set(_metainfo ${PROJECT_SOURCE_DIR}/resources/desktop/${QUILLMERE_APP_ID}.metainfo.xml)
set(_datadir ${CMAKE_INSTALL_DATADIR})

# Before anything is copied: every file is there and every destination can be written, else the
# install stops with one clear message and leaves the prefix as it was. cmake --install writes file
# after file and would stop at the first one refused, with the files before it in place.
set(_destinations ${QUILLMERE_INSTALL_BINDIR} ${QUILLMERE_INSTALL_PRIVATE_LIBDIR}
    ${_datadir}/applications ${_datadir}/metainfo ${_datadir}/icons/hicolor)
set(_sources $<TARGET_FILE:quillmere> $<TARGET_FILE:quillmere-peer-channels> ${_desktop}
    ${_metainfo} ${QUILLMERE_ICON_FILES})
install(CODE "set(_qm_destinations [[${_destinations}]])
set(_qm_sources [[${_sources}]])
include([[${PROJECT_SOURCE_DIR}/cmake/QuillmereInstallCheck.cmake]])")

install(TARGETS quillmere RUNTIME DESTINATION ${QUILLMERE_INSTALL_BINDIR})
install(TARGETS quillmere-peer-channels LIBRARY DESTINATION ${QUILLMERE_INSTALL_PRIVATE_LIBDIR})
install(FILES ${_desktop} DESTINATION ${_datadir}/applications)
install(FILES ${_metainfo} DESTINATION ${_datadir}/metainfo)
foreach(_icon IN LISTS QUILLMERE_ICON_FILES)
    file(RELATIVE_PATH _relative ${QUILLMERE_ICON_DIR} ${_icon})
    get_filename_component(_folder ${_relative} DIRECTORY)
    install(FILES ${_icon} DESTINATION ${_datadir}/icons/${_folder})
endforeach()
