# Libraries from Debian's packages that stand behind engine interfaces.
# tools/packages.txt lists the packages the set-up scripts install.
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)

# The media, web, font and picture libraries are opened at their first use
# (platform/render/SdlLibrary.cpp, platform/net/CurlLibrary.cpp,
# platform/text/FontLibrary.cpp, platform/graphics/ImageLibrary.cpp), not
# linked: only their headers are used here. The game reads fonts through
# FreeType; the TrueType font library on SDL is opened only by the font
# tests, which compare with it.
add_library(game_lazy_library_headers INTERFACE)
target_include_directories(game_lazy_library_headers INTERFACE ${CURL_INCLUDE_DIRS}
                           $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:SDL2_ttf::SDL2_ttf,INTERFACE_INCLUDE_DIRECTORIES>
                           ${FREETYPE_INCLUDE_DIRS}
                           $<TARGET_PROPERTY:SDL2_image::SDL2_image,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(game_lazy_library_headers INTERFACE ${CMAKE_DL_LIBS})

set(GAME_PLATFORM_LIBS
    box2d::box2d
    game_lazy_library_headers
    OpenSSL::Crypto
    OpenSSL::SSL
    nlohmann_json::nlohmann_json
    ZLIB::ZLIB
    PkgConfig::MPG123)
