# Run by `cmake --install` before its first file (cmake/QuillmereInstall.cmake sets _qm_sources,
# the files to copy, and _qm_destinations, their folders below the prefix): stops the install
# while nothing is written when a file is missing or a folder cannot be written.
set(_qm_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

set(_qm_missing "")
foreach(_qm_source IN LISTS _qm_sources)
    if(NOT EXISTS "${_qm_source}")
        string(APPEND _qm_missing "\n  ${_qm_source}")
    endif()
endforeach()
if(_qm_missing)
    message(FATAL_ERROR "Quillmere is not built: these files are missing (build first with "
        "`cmake --build`); nothing was installed:${_qm_missing}")
endif()

# The folder nearest to each destination that exists already must take new entries.
set(_qm_refused "")
foreach(_qm_destination IN LISTS _qm_destinations)
    set(_qm_folder "${_qm_root}/${_qm_destination}")
    while(NOT EXISTS "${_qm_folder}")
        get_filename_component(_qm_parent "${_qm_folder}" DIRECTORY)
        if(_qm_parent STREQUAL _qm_folder)
            break()
        endif()
        set(_qm_folder "${_qm_parent}")
    endwhile()
    if(NOT IS_DIRECTORY "${_qm_folder}")
        list(APPEND _qm_refused "${_qm_folder} (not a folder)")
        continue()
    endif()
    execute_process(COMMAND test -w "${_qm_folder}" -a -x "${_qm_folder}"
        RESULT_VARIABLE _qm_writable)
    if(NOT _qm_writable EQUAL 0)
        list(APPEND _qm_refused "${_qm_folder}")
    endif()
endforeach()
list(REMOVE_DUPLICATES _qm_refused)
if(_qm_refused)
    list(JOIN _qm_refused "\n  " _qm_refused)
    message(FATAL_ERROR "Cannot install Quillmere into \"${_qm_root}\": no permission to write "
        "in\n  ${_qm_refused}\nNothing was installed. Choose another prefix with --prefix, or install "
        "with the rights to write there.")
endif()
