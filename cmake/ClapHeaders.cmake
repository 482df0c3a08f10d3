# The CLAP headers (CLAP 1.1.1, MIT), as Debian's dpf-source ships them
# under distrho/src/clap; nothing else of that package is used. The target
# clap_headers gives the CLAP shell, the host kit, the tool and the tests
# that folder, and only that folder.
find_path(TONNERELL3_CLAP_INCLUDE_DIR clap/entry.h PATHS /usr/share/dpf/distrho/src NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
if(NOT TONNERELL3_CLAP_INCLUDE_DIR)
    message(FATAL_ERROR "CLAP headers not found: install Debian's dpf-source (clap/entry.h under /usr/share/dpf/distrho/src)")
endif()
add_library(clap_headers INTERFACE)
target_include_directories(clap_headers SYSTEM INTERFACE ${TONNERELL3_CLAP_INCLUDE_DIR})
