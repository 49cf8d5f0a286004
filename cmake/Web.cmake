# The browser build (Emscripten): the libraries come from RM_WEB_PREFIX, built from Debian's source
# packages by scripts/web; GLM and nlohmann-json are Debian's headers. Defines the same targets the
# native build gets from find_package, so the module CMakeLists files need no second version.
set(RM_WEB_PREFIX "" CACHE PATH "Prefix with the libraries built for the browser (scripts/web)")
if(NOT EXISTS "${RM_WEB_PREFIX}/lib/cmake/SDL2")
  message(FATAL_ERROR "RM_WEB_PREFIX='${RM_WEB_PREFIX}' holds no browser libraries; build through scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${RM_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${RM_WEB_PREFIX}")
# Else the sysroot's SDL2 config answers, and it stands for the port that downloads.
set(SDL2_DIR "${RM_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)

# Header-only libraries from the system, through a folder of their own: not all of /usr/include,
# whose C library headers would shadow Emscripten's.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}/GL")
foreach(link glm nlohmann stb GL/glcorearb.h)
  if(NOT EXISTS "${web_include}/${link}")
    file(CREATE_LINK "/usr/include/${link}" "${web_include}/${link}" SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")

# No worker threads in the page: no -pthread (that would need shared memory and special headers).
add_library(Threads::Threads INTERFACE IMPORTED)
# HTTP goes through the browser's fetch (engine/net/http_worker_web.cpp) instead of libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED)
target_link_options(CURL::libcurl INTERFACE -sFETCH=1)

add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${RM_WEB_PREFIX}/lib/libz.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${RM_WEB_PREFIX}/include")
set(BULLET_INCLUDE_DIRS "${RM_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES)
foreach(lib BulletDynamics BulletCollision LinearMath)
  list(APPEND BULLET_LIBRARIES "${RM_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()
find_package(pugixml CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# Static builds name their targets with -static.
foreach(lib SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Dear ImGui from its Debian source, compiled here (scripts/web copies the sources to the prefix).
set(IMGUI_INCLUDE_DIR "${RM_WEB_PREFIX}/imgui")
set(IMGUI_BACKENDS_DIR "${RM_WEB_PREFIX}/imgui/backends")
add_library(rm_imgui STATIC "${IMGUI_INCLUDE_DIR}/imgui.cpp" "${IMGUI_INCLUDE_DIR}/imgui_draw.cpp"
                            "${IMGUI_INCLUDE_DIR}/imgui_tables.cpp" "${IMGUI_INCLUDE_DIR}/imgui_widgets.cpp")
target_include_directories(rm_imgui SYSTEM PUBLIC "${IMGUI_INCLUDE_DIR}")
target_compile_options(rm_imgui PRIVATE -w)
add_library(rm::imgui ALIAS rm_imgui)
# Its OpenGL 3 backend draws through WebGL 2 (OpenGL ES 3).
add_compile_definitions(IMGUI_IMPL_OPENGL_ES3)

# The C++20 library pieces Emscripten's libc++ 13 lacks (engine/backend/web/compat).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/backend/web/compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/engine/backend/web/compat/web_compat.h"
                    -Wno-deprecated-experimental-coroutine)
# Routines and savers catch what they run; Emscripten turns catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The page: build/web/index.html, app.js, app.wasm and app.data (assets and fonts, preloaded).
function(rm_web_app target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME app)
  # The static freetype under SDL_ttf inflates with zlib (native builds get it through the shared library).
  target_link_libraries(${target} PRIVATE rm_backend_web ZLIB::ZLIB)
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
            /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  foreach(font ${fonts})
    get_filename_component(name ${font} NAME)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${font}@/assets/fonts/${name}")
  endforeach()
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${packed} ${fonts} ${CMAKE_SOURCE_DIR}/engine/backend/web/web_pre.js)
  configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
