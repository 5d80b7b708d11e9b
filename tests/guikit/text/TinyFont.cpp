/*
 * Builds a FontData from the JSON font in the test data directory, going from the header values to
 * the glyphs and then the kerning pairs. Glyphs land in a 128-slot table indexed by character
 * code, and a parallel presence table tells a filled slot from a default one.
 */
#include "TinyFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SourcePaths.h"
#include "platform/text/Utf8.h"

namespace testsupport {

namespace {

// A numeric "code" wins over the text under key. Otherwise the first code point of that text is
// used, so "a" gives 97.
int CodeOf(const nlohmann::json& glyph, const char* key) {
    if (glyph.contains("code")) return glyph["code"].get<int>();
    return static_cast<int>(engine::DecodeUtf8(glyph[key].get<std::string>()).at(0));
}

engine::Vector2 V2(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

}  // namespace

std::shared_ptr<engine::FontData> LoadTinyFont() {
    std::ifstream in(std::string(GAME_TEST_DATA_DIR) + "/guikit/data/fonts/Tiny.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str());
    auto font = std::make_shared<engine::FontData>();
    font->name = "Tiny";
    font->lineHeight = j["lineHeight"].get<float>();
    font->version = j["version"].get<int>();
    font->texelSize = V2(j["texelSize"]);
    font->gradientCount = j["gradientCount"].get<int>();
    font->chars.resize(128);
    font->charPresent.assign(128, false);
    for (const auto& g : j["glyphs"]) {
        engine::FontChar c;
        const engine::Vector2 p0 = V2(g["p0"]), p1 = V2(g["p1"]);
        c.p0 = {p0.x, p0.y, 0};
        c.p1 = {p1.x, p1.y, 0};
        c.uv0 = V2(g["uv0"]);
        c.uv1 = V2(g["uv1"]);
        c.advance = g["advance"].get<float>();
        c.channel = g["channel"].get<int>();
        c.flipped = g.value("flipped", false);
        if (g.contains("gradientUv")) {
            for (std::size_t k = 0; k < 4; ++k) c.gradientUv[k] = V2(g["gradientUv"][k]);
        }
        const int code = CodeOf(g, "char");
        // Codes must stay within 0 to 127, the size both tables were given above.
        font->chars[static_cast<std::size_t>(code)] = c;
        font->charPresent[static_cast<std::size_t>(code)] = true;
    }
    for (const auto& k : j["kerning"]) {
        // Pairs are appended in file order, duplicates included.
        font->kerning.push_back({CodeOf(k, "first"), CodeOf(k, "second"), k["amount"].get<float>()});
    }
    // A glyph for the line feed is recorded as a failure of the calling test, but the font is
    // still returned.
    EXPECT_FALSE(font->HasChar('\n'));
    return font;
}

}  // namespace testsupport
