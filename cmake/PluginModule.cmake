# tonnerell3_add_plugin: one plug-in module, the same way for every format.
#
#   tonnerell3_add_plugin(TARGET
#       FORMAT vst2|vst3|clap|lv2
#       SOURCES file...
#       [LINK target...]
#       EXPORTS file...
#       OUTPUT_NAME name [PREFIX prefix] [SUFFIX suffix]
#       [BUNDLE folder [MODULE_FOLDER path]]
#       [INSTALL_DESTINATION folder])
#
# A MODULE library of SOURCES, linked with LINK and the project's flags,
# that exports only its entries: EXPORTS names them in a .def file for
# Windows and a version script (.map) for other systems, and on Windows
# libgcc and libstdc++ are linked in, so the module needs nothing but
# KERNEL32 and msvcrt at run time. The file is OUTPUT_NAME with SUFFIX (the
# platform's module suffix by default) and PREFIX (none by default), built
# into BUNDLE/MODULE_FOLDER for formats whose plug-in is a folder. A Linux
# build installs the module, or its whole bundle, into INSTALL_DESTINATION
# under the prefix, in the install component FORMAT; the Windows builds are
# packed by scripts/package-lib.sh.
function(tonnerell3_add_plugin target)
    cmake_parse_arguments(PARSE_ARGV 1 PLUGIN ""
        "FORMAT;OUTPUT_NAME;PREFIX;SUFFIX;BUNDLE;MODULE_FOLDER;INSTALL_DESTINATION" "SOURCES;LINK;EXPORTS")
    if(NOT PLUGIN_FORMAT MATCHES "^(vst2|vst3|clap|lv2)$")
        message(FATAL_ERROR "tonnerell3_add_plugin(${target}): FORMAT is vst2, vst3, clap or lv2, not '${PLUGIN_FORMAT}'")
    endif()
    if(NOT PLUGIN_SOURCES OR NOT PLUGIN_EXPORTS OR NOT PLUGIN_OUTPUT_NAME)
        message(FATAL_ERROR "tonnerell3_add_plugin(${target}): SOURCES, EXPORTS and OUTPUT_NAME are needed")
    endif()

    add_library(${target} MODULE ${PLUGIN_SOURCES})
    target_link_libraries(${target} PRIVATE ${PLUGIN_LINK} tonnerell3_flags)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${PLUGIN_OUTPUT_NAME}
        PREFIX "${PLUGIN_PREFIX}"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(DEFINED PLUGIN_SUFFIX)
        set_target_properties(${target} PROPERTIES SUFFIX ${PLUGIN_SUFFIX})
    endif()
    if(PLUGIN_BUNDLE AND PLUGIN_MODULE_FOLDER)
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PLUGIN_BUNDLE}/${PLUGIN_MODULE_FOLDER})
    elseif(PLUGIN_BUNDLE)
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PLUGIN_BUNDLE})
    endif()

    # Only the entries leave the module.
    foreach(file IN LISTS PLUGIN_EXPORTS)
        get_filename_component(file ${file} ABSOLUTE)
        if(WIN32 AND file MATCHES "\\.def$")
            target_sources(${target} PRIVATE ${file})
        elseif(NOT WIN32 AND file MATCHES "\\.map$")
            target_link_options(${target} PRIVATE -Wl,--version-script=${file})
            set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file})
        endif()
    endforeach()
    if(WIN32)
        target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++ -static -Wl,--kill-at)
    elseif(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
        # A sanitized build takes the sanitizer runtime from the host executable.
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()

    if(PLUGIN_INSTALL_DESTINATION AND NOT WIN32)
        if(PLUGIN_BUNDLE)
            install(DIRECTORY ${PLUGIN_BUNDLE} DESTINATION ${PLUGIN_INSTALL_DESTINATION} COMPONENT ${PLUGIN_FORMAT}
                USE_SOURCE_PERMISSIONS)
        else()
            install(TARGETS ${target} LIBRARY DESTINATION ${PLUGIN_INSTALL_DESTINATION} COMPONENT ${PLUGIN_FORMAT})
        endif()
    endif()
endfunction()
