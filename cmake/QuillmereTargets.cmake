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

function(qm_library name folder)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    add_library(${name} STATIC ${_sources})
    qm_rerun_moc_on_new_files(${name} "${_sources}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC qm_pch ${ARGN})
    target_precompile_headers(${name} REUSE_FROM qm_pch)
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
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_MODE PRE_TEST)
endfunction()
