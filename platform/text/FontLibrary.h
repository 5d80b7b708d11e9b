#pragma once
// The font rasteriser's entry points, bound when the first font is opened.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::fonts {

#define ENGINE_FREETYPE_ENTRIES(X) \
    X(FT_Init_FreeType)            \
    X(FT_Done_FreeType)            \
    X(FT_New_Memory_Face)          \
    X(FT_Done_Face)                \
    X(FT_Set_Charmap)              \
    X(FT_Set_Char_Size)            \
    X(FT_Get_Char_Index)           \
    X(FT_Load_Glyph)               \
    X(FT_Render_Glyph)             \
    X(FT_Get_Kerning)              \
    X(FT_MulFix)                   \
    X(FT_Error_String)

struct FreeType {
#define ENGINE_FREETYPE_ENTRY(name) decltype(&::name) name = nullptr;
    ENGINE_FREETYPE_ENTRIES(ENGINE_FREETYPE_ENTRY)
#undef ENGINE_FREETYPE_ENTRY
};

// The library's functions, found once; null when libfreetype.so.6 cannot be
// opened or lacks one of them.
const FreeType* FreeTypeLibrary();

// The file name opened, for error texts.
inline constexpr const char* kFreeTypeFile = "libfreetype.so.6";

}  // namespace engine::fonts
