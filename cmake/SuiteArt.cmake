# The pictures, icons and sounds compiled into the programs, as the art
# generator (data/art) writes them below its stage folder, and the two
# resource libraries made from them. A build that generates the data makes
# the libraries from its own stage folder; a build without the generators
# (the sanitizer build) from the main build's (SUITE_ART_DIR).

set(ART_ITEM_ICONS 101 103 104 108 109 110 111 112 113 115 116 117 118 124 125 140 141)

# Paths relative to the stage folder's tessel/ and cleave/ folders.
set(ART_TESSEL_FILES)
foreach(id RANGE 101 108)
    list(APPEND ART_TESSEL_FILES gif/${id}.gif)
endforeach()
foreach(id RANGE 109 158)
    list(APPEND ART_TESSEL_FILES jpg/${id}.jpg)
endforeach()
list(APPEND ART_TESSEL_FILES jpg/splash.jpg jpg/result.jpg)
foreach(id IN LISTS ART_ITEM_ICONS ITEMS 119 120 121 122 123 127 129 130 131 app)
    list(APPEND ART_TESSEL_FILES icons/${id}.ico)
endforeach()
list(APPEND ART_TESSEL_FILES sounds/SOUND.wav sounds/WAV.wav sounds/COMPLETE.wav)

set(ART_CLEAVE_FILES jpg/101.jpg jpg/102.jpg jpg/103.jpg
    icons/127.ico icons/app.ico
    icons/image1_0.ico icons/image1_1.ico icons/image1_2.ico icons/image1_3.ico
    icons/menu_0.ico icons/menu_1.ico icons/menu_2.ico)

# suite_add_art_resources(STAGE dir [DEPENDS target]): the OBJECT libraries
# tessel_resources (Qt resources under /tessel, rcc name tessel_art) and
# cleave_resources (under /cleave, rcc name cleave_art) from the files below
# dir, built after target when one is given (the target that writes them).
#
# Objects of an OBJECT library are linked straight into the consumer, so the
# resources register themselves at start-up. A consumer that receives them only
# through a static library must call Q_INIT_RESOURCE(tessel_art) / (cleave_art).
function(suite_add_art_resources)
    cmake_parse_arguments(ARG "" "STAGE;DEPENDS" "" ${ARGN})
    foreach(program tessel cleave)
        string(TOUPPER ${program} upper)
        list(TRANSFORM ART_${upper}_FILES PREPEND ${ARG_STAGE}/${program}/ OUTPUT_VARIABLE files)
        add_library(${program}_resources OBJECT)
        target_link_libraries(${program}_resources PRIVATE Qt6::Core)
        if(ARG_DEPENDS)
            add_dependencies(${program}_resources ${ARG_DEPENDS})
        endif()
        qt_add_resources(${program}_resources ${program}_art
            PREFIX /${program}
            BASE ${ARG_STAGE}/${program}
            FILES ${files})
    endforeach()
endfunction()

# suite_art_files_exist(dir result): whether every file the resource libraries
# take is below dir.
function(suite_art_files_exist dir result)
    set(found TRUE)
    foreach(program tessel cleave)
        string(TOUPPER ${program} upper)
        foreach(file IN LISTS ART_${upper}_FILES)
            if(NOT EXISTS ${dir}/${program}/${file})
                set(found FALSE)
                break()
            endif()
        endforeach()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()
