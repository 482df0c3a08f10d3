# tonnerell3_export_entries(TARGET DEF_FILE MAP_FILE): a plug-in module that
# exports only its entries, named in DEF_FILE on Windows and in the version
# script MAP_FILE elsewhere. On Windows libgcc and libstdc++ are linked in,
# so the module needs nothing but KERNEL32 and msvcrt at run time.
function(tonnerell3_export_entries target def map)
    if(WIN32)
        target_sources(${target} PRIVATE ${def})
        target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++ -static -Wl,--kill-at)
    else()
        target_link_options(${target} PRIVATE -Wl,--version-script=${map})
        # A sanitized build takes the sanitizer runtime from the host executable.
        if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
            target_link_options(${target} PRIVATE -Wl,--no-undefined)
        endif()
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
    endif()
endfunction()
