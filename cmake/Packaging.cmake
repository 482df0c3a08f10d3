# Install rules of the Linux build and its Debian package (CPack, DEB).
# The install folders are set in the top-level CMakeLists.txt. The plug-ins
# carry their own install rules next to their targets (tonnerell3_add_plugin);
# this file installs the command-line host, its manual page, the factory
# presets and the documents, and describes the package. The Windows archive
# is made from the cross builds by scripts/package-lib.sh.
if(WIN32)
    return()
endif()

set(TONNERELL3_PACKAGE_NAME tonnerell3)
set(TONNERELL3_DOC_DIR share/doc/${TONNERELL3_PACKAGE_NAME})
set(TONNERELL3_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(TONNERELL3_MAINTAINER "mossglider <packages@mossglider.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# The manual page is tonnerell3-render's own --help and --version, so it
# cannot drift from the options, with examples, the environment and related
# programs added (host/cli/manual_sections.h2m). A sanitized build is for
# tests only. Bash completes the tool's options from its --help as well.
if(TARGET tonnerell3-render)
    install(TARGETS tonnerell3-render RUNTIME DESTINATION ${TONNERELL3_RENDER_INSTALL_DIR})
    find_program(HELP2MAN help2man)
    if(NOT HELP2MAN)
        message(WARNING "help2man not found: no manual page for tonnerell3-render")
    elseif(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
        set(man_page ${TONNERELL3_PACKAGING_DIR}/tonnerell3-render.1)
        set(render_program $<TARGET_FILE:tonnerell3-render>)
        if(CMAKE_CROSSCOMPILING_EMULATOR)
            # help2man runs the program: a cross-built one runs under the
            # emulator, through a script of the same name.
            set(render_program ${TONNERELL3_PACKAGING_DIR}/emulated/tonnerell3-render)
            list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
            file(GENERATE OUTPUT ${render_program}
                CONTENT "#!/bin/sh\nexec ${emulator} $<TARGET_FILE:tonnerell3-render> \"$@\"\n"
                FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        endif()
        set(man_sections ${PROJECT_SOURCE_DIR}/host/cli/manual_sections.h2m)
        add_custom_command(OUTPUT ${man_page}.gz
            COMMAND ${HELP2MAN} --no-info --section=1 --include=${man_sections}
                "--name=render sound files through a VST 2.4, LV2, VST3 or CLAP effect and measure its response"
                --output=${man_page} ${render_program}
            COMMAND gzip -9nf ${man_page}
            DEPENDS tonnerell3-render ${man_sections}
            COMMENT "Writing the manual page of tonnerell3-render"
            VERBATIM)
        add_custom_target(tonnerell3_man_page ALL DEPENDS ${man_page}.gz)
        install(FILES ${man_page}.gz DESTINATION share/man/man1)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/host/cli/bash_completion.bash
        DESTINATION share/bash-completion/completions RENAME tonnerell3-render)
endif()

# The VST3 factory presets (written at build time from the core's preset
# table by tools/factory_presets), in the system folder VST3 hosts search for the presets of
# mossglider's Tonnerell3.
if(TONNERELL3_FACTORY_PRESETS)
    install(DIRECTORY ${TONNERELL3_FACTORY_PRESETS}/vst3/ DESTINATION share/vst3/presets/mossglider/Tonnerell3)
endif()

# Debian wants the copyright and a compressed changelog beside the README.
# The changelog is dated by the source's last commit (outside git: now), so
# building the same source makes the same package.
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE TONNERELL3_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT TONNERELL3_CHANGELOG_DATE)
    string(TIMESTAMP TONNERELL3_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/packaging/changelog.in ${TONNERELL3_PACKAGING_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${TONNERELL3_PACKAGING_DIR}/changelog.gz
    COMMAND gzip -9nkf ${TONNERELL3_PACKAGING_DIR}/changelog
    DEPENDS ${TONNERELL3_PACKAGING_DIR}/changelog
    VERBATIM)
add_custom_target(tonnerell3_changelog ALL DEPENDS ${TONNERELL3_PACKAGING_DIR}/changelog.gz)
# The pages of docs/ the README links to.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme_text)
string(REGEX MATCHALL "docs/[a-z_-]+\\.[a-z]+" linked_pages "${readme_text}")
list(REMOVE_DUPLICATES linked_pages)
list(TRANSFORM linked_pages PREPEND ${PROJECT_SOURCE_DIR}/)
set(TONNERELL3_LINKED_DOCS ${linked_pages})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/packaging/copyright
    ${TONNERELL3_PACKAGING_DIR}/changelog.gz
    DESTINATION ${TONNERELL3_DOC_DIR})
# The pages the README links to, beside it, so that its links work where it
# is installed.
install(FILES ${TONNERELL3_LINKED_DOCS} DESTINATION ${TONNERELL3_DOC_DIR}/docs)
# The PipeWire filter-chain sink a user copies into pipewire.conf.d/.
install(FILES ${PROJECT_SOURCE_DIR}/examples/pipewire/tonnerell3-sink.conf DESTINATION ${TONNERELL3_DOC_DIR}/examples)

# The LV2 and VST3 bundles are installed as folders, which a stripping
# install (cmake --install --strip, and CPack's) does not reach: their
# modules are stripped here, after every other rule has run.
string(CONFIGURE [[
if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE modules
        "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@TONNERELL3_LV2_INSTALL_DIR@/Tonnerell3.lv2/*.so"
        "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@TONNERELL3_VST3_INSTALL_DIR@/Tonnerell3.vst3/*.so")
    foreach(module IN LISTS modules)
        execute_process(COMMAND "@CMAKE_STRIP@" "${module}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
]] strip_bundles @ONLY)
install(CODE "${strip_bundles}")

set(CPACK_PACKAGE_NAME ${TONNERELL3_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR mossglider)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo tone control effect for audio hosts")
set(CPACK_PACKAGE_DESCRIPTION "Tonnerell3 splits each channel into a treble and a bass band with
two gentle low-pass filters, gives each band its own gain, and shapes the
sum softly. Plug-ins for hosts of VST 2.4, LV2 and VST3, and
tonnerell3-render, a command-line host that renders sound files through
the effect and plots its response.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross toolchain names the Debian architecture it builds for.
if(TONNERELL3_DEBIAN_ARCHITECTURE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TONNERELL3_DEBIAN_ARCHITECTURE})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TONNERELL3_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
