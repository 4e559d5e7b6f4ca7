# The layers as the compiler sees them. Each layer (an area of the platform,
# the platform's start-up, the saver) compiles from a tree of its own in
# build/layers/, which links to the files of that layer and of the layers it
# builds on, and to nothing else. An include of a layer above, however it is
# spelt ("user/focus.h", <user/focus.h>, "../user/focus.h"), is then not
# found. The links are made file by file in real folders, so that ".." from a
# file leads back into its own tree and never to the sources beside it; and
# each tree is alone in its parent folder, so that ".." from the tree's root
# finds nothing either. The platform's one header has such a tree too: with
# platform/include itself on the path, "../user/window.h" would be found.
set(pockmark_layers ${CMAKE_BINARY_DIR}/layers)

# pockmark_layer_tree(NAME BASE FOLDER...): a tree for each FOLDER of BASE (a
# folder of the sources; "." is BASE's own files), holding a link to each of
# its .cpp and .h files. Its root goes into NAME_tree.
function(pockmark_layer_tree name base)
    set(tree ${pockmark_layers}/${name}/src)
    # Made afresh, so that a file moved or removed leaves no link behind.
    file(REMOVE_RECURSE ${tree})
    foreach(folder ${ARGN})
        file(MAKE_DIRECTORY ${tree}/${folder})
        # A new file makes the build configure again, and so enter the tree.
        file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${base}/${folder}/*.cpp
                                          ${CMAKE_SOURCE_DIR}/${base}/${folder}/*.h)
        foreach(file ${files})
            get_filename_component(file_name ${file} NAME)
            file(CREATE_LINK ${file} ${tree}/${folder}/${file_name} SYMBOLIC)
        endforeach()
    endforeach()
    set(${name}_tree ${tree} PARENT_SCOPE)
endfunction()

# The .cpp files of each FOLDER in the tree NAME, into VARIABLE.
function(pockmark_layer_sources variable name)
    set(sources)
    foreach(folder ${ARGN})
        file(GLOB folder_sources ${${name}_tree}/${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# What the users of the platform see.
pockmark_layer_tree(win31 platform include)

# pockmark_area(AREA [BELOW...] [LIBS LIB...]): platform/AREA as the library
# pm_AREA, linked to the areas BELOW it and to LIBS. Its tree holds AREA and
# every area under it (a header of display includes one of mmsystem, so user,
# on display, sees mmsystem too). Its users see only the platform's header.
function(pockmark_area area)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS")
    set(folders ${area})
    set(areas_below)
    foreach(below ${arg_UNPARSED_ARGUMENTS})
        list(APPEND folders ${pockmark_${below}_folders})
        list(APPEND areas_below pm_${below})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(pockmark_${area}_folders ${folders} PARENT_SCOPE)

    pockmark_layer_tree(pm_${area} platform ${folders})
    set(pm_${area}_tree ${pm_${area}_tree} PARENT_SCOPE)
    pockmark_layer_sources(sources pm_${area} ${area})
    add_library(pm_${area} STATIC ${sources})
    target_include_directories(pm_${area} PUBLIC ${win31_tree}/include PRIVATE ${pm_${area}_tree})
    target_link_libraries(pm_${area} PUBLIC ${areas_below} ${arg_LIBS})
endfunction()
