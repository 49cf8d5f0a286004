# Dear ImGui as packaged by Debian (libimgui-dev): a static library and its headers.
# Defines the imported target rm::imgui once.
if(NOT TARGET rm::imgui)
  find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
  find_library(IMGUI_LIBRARY NAMES libimgui.a imgui REQUIRED)
  # Debian builds imgui against its shared stb (font packing and rasterising).
  find_library(STB_LIBRARY NAMES stb REQUIRED)
  add_library(rm::imgui STATIC IMPORTED GLOBAL)
  set_target_properties(rm::imgui PROPERTIES
    IMPORTED_LOCATION ${IMGUI_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${IMGUI_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES ${STB_LIBRARY})
  # The backend sources ship as documentation examples.
  find_path(IMGUI_BACKENDS_DIR imgui_impl_sdl.cpp
    PATHS /usr/share/doc/libimgui-dev/examples/backends ${IMGUI_INCLUDE_DIR}/backends NO_DEFAULT_PATH)
endif()
