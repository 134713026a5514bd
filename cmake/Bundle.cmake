# Assembles build/Korvel.app/Contents/{Info.plist, MacOS/Korvel, Resources/<lang>.lproj/...}.
set(KORVEL_BUNDLE_DIR ${CMAKE_BINARY_DIR}/Korvel.app)
set(KORVEL_VERSION ${PROJECT_VERSION})

add_executable(Korvel ${CMAKE_SOURCE_DIR}/App/main.cpp)
target_link_libraries(Korvel PRIVATE korvel_ui)
set_target_properties(Korvel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVEL_BUNDLE_DIR}/Contents/MacOS)

configure_file(${CMAKE_SOURCE_DIR}/Resources/Info.plist.in ${KORVEL_BUNDLE_DIR}/Contents/Info.plist @ONLY)

file(GLOB_RECURSE _korvel_resources RELATIVE ${CMAKE_SOURCE_DIR}/Resources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/Resources/*)
list(FILTER _korvel_resources EXCLUDE REGEX "^Info\\.plist\\.in$")
set(_korvel_resource_outputs)
foreach(r IN LISTS _korvel_resources)
    set(_out ${KORVEL_BUNDLE_DIR}/Contents/Resources/${r})
    add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/Resources/${r} ${_out}
        DEPENDS ${CMAKE_SOURCE_DIR}/Resources/${r}
        COMMENT "Bundle resource ${r}")
    list(APPEND _korvel_resource_outputs ${_out})
endforeach()
add_custom_target(korvel_bundle_resources ALL DEPENDS ${_korvel_resource_outputs})
add_dependencies(Korvel korvel_bundle_resources)
