# Arrows point down: every "folder/..." include of src must name a folder its own folder may use, and
# only gui folders include Qt. Run with -DSOURCE_DIR=<the src folder>.
cmake_minimum_required(VERSION 3.22)

# The folders each folder may include from, its own among them. Core folders use common, text and the
# core folders they read tables from; a gui folder uses what its core folder uses, its core folder,
# common/gui and the core folders below it; cli uses the core folders; nothing but app includes app.
set(uses_common common)
set(uses_text common text)
set(uses_params ${uses_text} params)
# the gateway documents take their radio lists and network mode from the parameter document
set(uses_lorawan ${uses_params} lorawan)
set(uses_compiler ${uses_lorawan} compiler)
# the simulator runs the images compiler lays out, from the gateway documents they are compiled from
set(uses_simulator ${uses_text} lorawan compiler simulator)
# an update job checks the images as compiler describes them
set(uses_update ${uses_text} compiler update)
set(uses_cli ${uses_text} params lorawan compiler simulator update cli)
set(uses_app ${uses_text} params lorawan compiler simulator update app)
set(uses_common/gui ${uses_text} common/gui)
# the warnings shown before saving are compile's own
set(uses_params/gui ${uses_params} compiler common/gui params/gui)
# the data-area map and the uplink trial compile and simulate the rules shown
set(uses_lorawan/gui ${uses_lorawan} compiler simulator common/gui lorawan/gui)
set(uses_update/gui ${uses_update} common/gui update/gui)
set(uses_app/gui ${uses_app} common/gui params/gui lorawan/gui update/gui app/gui)
# the message catalogue includes nothing, so every folder may name its entries
set(usable_everywhere text/MessageCatalogue.h)
set(folders common text params lorawan compiler simulator update cli app common/gui params/gui lorawan/gui
            update/gui app/gui)

# The folder a path inside src belongs to: "params/gui" for "params/gui/TFParGen.h".
function(folder_of path result)
    string(REGEX MATCH "^[^/]+(/gui/)?" folder "${path}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
    set(${result} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
    folder_of(${source} from)
    if(NOT from IN_LIST folders)
        string(APPEND faults "  src/${source}: the folder ${from} has no row in the layering table\n")
        continue()
    endif()
    list(JOIN uses_${from} ", " allowed)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" included "${line}")
        folder_of(${included} to)
        if(included IN_LIST usable_everywhere)
            continue()
        elseif(NOT included MATCHES "/")
            string(APPEND faults "  src/${source}: ${line}: an include names its folder of src\n")
        elseif(NOT to IN_LIST uses_${from})
            string(APPEND faults "  src/${source}: ${line}: ${from} may include only ${allowed}\n")
        endif()
    endforeach()
    if(NOT from MATCHES "gui$")
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
        foreach(line IN LISTS includes)
            string(APPEND faults "  src/${source}: ${line}: only gui folders include Qt\n")
        endforeach()
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "Includes against the layering:\n${faults}")
endif()
