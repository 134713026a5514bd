# Sorts the source tree into the two libraries. Everything that draws or owns a widget goes into
# korvel_ui; the rest (model, persistence, platform services) into korvel_core, which never links
# QtWidgets and so is tested without a display. App/main.cpp is the executable's own.
file(GLOB_RECURSE _korvel_all RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/App/*.cpp ${CMAKE_SOURCE_DIR}/App/*.h
    ${CMAKE_SOURCE_DIR}/Host/*.cpp ${CMAKE_SOURCE_DIR}/Host/*.h
    ${CMAKE_SOURCE_DIR}/Platform/*.cpp ${CMAKE_SOURCE_DIR}/Platform/*.h
    ${CMAKE_SOURCE_DIR}/Features/*.cpp ${CMAKE_SOURCE_DIR}/Features/*.h
    ${CMAKE_SOURCE_DIR}/Window/*.cpp ${CMAKE_SOURCE_DIR}/Window/*.h)

# Paths (relative to the source root) whose files use widgets.
set(KORVEL_UI_PATTERN
    "^App/"
    "^Window/"
    "^Features/[^/]+/Presentation/(Grid|Navigation|Workspace|Keyboard|Search|Rename|Drag|Folder|FolderPresentation|Menu|Pop)/"
    "^Features/Launcher/Presentation/(LauncherView|LauncherBackdrop)[.+]"
    "^Features/Settings/Presentation/"
    "^Platform/AppKit/"
    "^Platform/Media/BackgroundImageView"
    "^Platform/DesignSystem/VerbatimControls"
    "^Host/(StatusItem|MainMenu|PresentationOptions|DockTile|FileDialogs)"
)
list(JOIN KORVEL_UI_PATTERN "|" _korvel_ui_regex)

set(KORVEL_CORE_SOURCES)
set(KORVEL_UI_SOURCES)
foreach(f IN LISTS _korvel_all)
    if(f STREQUAL "App/main.cpp")
        continue()
    elseif(f MATCHES "${_korvel_ui_regex}")
        list(APPEND KORVEL_UI_SOURCES ${CMAKE_SOURCE_DIR}/${f})
    else()
        list(APPEND KORVEL_CORE_SOURCES ${CMAKE_SOURCE_DIR}/${f})
    endif()
endforeach()
# A static library needs at least one source.
list(APPEND KORVEL_CORE_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
list(APPEND KORVEL_UI_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
