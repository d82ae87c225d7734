# Shared helpers: every src/ folder is one static library whose sources are globbed, so that
# adding a file needs no edit of a shared list.

set(QM_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# One precompiled header shared by all libraries: Qt and nlohmann are most of every compile.
add_library(qm_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qm_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets nlohmann_json::nlohmann_json)
set(QM_PCH_HEADERS
    <QtCore/QString> <QtCore/QList> <QtCore/QUuid> <QtCore/QByteArray> <QtCore/QObject>
    <QtCore/QVariant> <QtCore/QHash> <QtCore/QDateTime> <QtCore/QTimer> <QtCore/QPointer>
    <QtCore/QFile> <QtCore/QDir> <QtGui/QPainter> <QtGui/QImage> <QtWidgets/QWidget>
    <nlohmann/json.hpp> <optional> <vector> <memory> <functional>)
target_precompile_headers(qm_pch PUBLIC ${QM_PCH_HEADERS})
target_compile_options(qm_pch PUBLIC ${QM_WARNINGS})
# FFmpeg and mpv flags define _REENTRANT; every user of the header must match.
target_compile_definitions(qm_pch PUBLIC _REENTRANT)

# Ninja's moc step only watches the files it saw last time, so a header found later by the glob
# would never be moc'd. When the list of files changes, the step's stamp is removed to force a
# new scan.
function(qm_rerun_moc_on_new_files target sources)
    set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(_old "")
    if(EXISTS ${_list})
        file(READ ${_list} _old)
    endif()
    if(NOT _old STREQUAL "${sources}")
        file(WRITE ${_list} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# Sources compile in batches of up to QM_BATCH_SIZE files of one folder, one translation unit each:
# most of a compile is the headers and templates that a folder's files share (a clean build takes a
# third of the time), so no two files of one folder may give one name to internal things. A batch
# includes its files by paths relative to itself, so that ccache serves a clone in another folder.
# A source with compile settings of its own compiles on its own. Runs when the
# folder that made the target is done, after every source property is set.
set(QM_BATCH_SIZE 40 CACHE STRING "Sources compiled as one unit (1: each on its own)")
function(qm_batch_sources target)
    if(QM_BATCH_SIZE GREATER 1)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _qm_write_batches [[${target}]])")
    endif()
endfunction()
function(_qm_write_batches target)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_binary ${target} BINARY_DIR)
    set(_out ${_binary}/${target}_batches)
    set(_folders "")
    foreach(_source IN LISTS _sources)
        string(FIND "${_source}" "${PROJECT_SOURCE_DIR}/" _at)
        if(NOT _source MATCHES "\\.cpp$" OR NOT _at EQUAL 0)
            continue()
        endif()
        set(_alone FALSE)
        foreach(_property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                OBJECT_DEPENDS SKIP_PRECOMPILE_HEADERS GENERATED)
            get_source_file_property(_value ${_source} ${_property})
            if(_value)
                set(_alone TRUE)
            endif()
        endforeach()
        if(_alone)
            continue()
        endif()
        get_filename_component(_folder ${_source} DIRECTORY)
        file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR} ${_folder})
        string(MAKE_C_IDENTIFIER "${_folder}" _key)
        if(NOT DEFINED _in_${_key})
            list(APPEND _folders ${_key})
        endif()
        list(APPEND _in_${_key} ${_source})
    endforeach()
    foreach(_key IN LISTS _folders)
        list(SORT _in_${_key})
        list(LENGTH _in_${_key} _count)
        # Batches of one folder are made even, so that one new file does not leave one alone.
        math(EXPR _batches "(${_count} + ${QM_BATCH_SIZE} - 1) / ${QM_BATCH_SIZE}")
        math(EXPR _last "${_batches} - 1")
        foreach(_batch RANGE ${_last})
            math(EXPR _first "${_batch} * ${_count} / ${_batches}")
            math(EXPR _end "(${_batch} + 1) * ${_count} / ${_batches}")
            math(EXPR _length "${_end} - ${_first}")
            if(_length LESS 2)
                continue()
            endif()
            list(SUBLIST _in_${_key} ${_first} ${_length} _members)
            set(_text "// Generated: one translation unit of ${_length} sources.\n")
            foreach(_member IN LISTS _members)
                file(RELATIVE_PATH _relative ${_out} ${_member})
                string(APPEND _text "#include \"${_relative}\"\n")
            endforeach()
            set(_file ${_out}/${_key}_${_batch}.cpp)
            file(CONFIGURE OUTPUT ${_file} CONTENT "${_text}" @ONLY)
            set_source_files_properties(${_members} PROPERTIES HEADER_FILE_ONLY ON)
            # GCC warns of a class with a member of an internal type when the class is in an
            # included file, as each source is in a batch; in its own file it does not.
            if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
                set_source_files_properties(${_file} PROPERTIES COMPILE_OPTIONS
                                                                -Wno-subobject-linkage)
            endif()
            target_sources(${target} PRIVATE ${_file})
        endforeach()
    endforeach()
endfunction()

function(qm_library name folder)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    add_library(${name} STATIC ${_sources})
    qm_rerun_moc_on_new_files(${name} "${_sources}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC qm_pch ${ARGN})
    target_precompile_headers(${name} REUSE_FROM qm_pch)
    qm_batch_sources(${name})
endfunction()

# One test executable per tests/ folder, linked with the shared test main.
function(qm_test_folder name folder)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    # Programs that the tests start are built on their own.
    list(FILTER _sources EXCLUDE REGEX "/simulator/")
    if(NOT _sources)
        return()
    endif()
    add_executable(${name} ${_sources})
    qm_rerun_moc_on_new_files(${name} "${_sources}")
    target_link_libraries(${name} PRIVATE qm_test_support ${ARGN})
    target_precompile_headers(${name} REUSE_FROM qm_test_support)
    qm_batch_sources(${name})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_MODE PRE_TEST)
endfunction()
