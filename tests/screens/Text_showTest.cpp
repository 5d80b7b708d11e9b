/*
 * Checks that Text_show, once activated, finds the Text on its own object and replaces its content
 * with a notice of four paragraphs, and that it leaves its reference empty where there is no Text.
 */
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/Text_show.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Text_showTest = testsupport::EngineTest;

// Starts with one empty string, so n line feeds give n + 1 entries: "a\n" gives "a" and "". A
// trailing line feed in the notice would therefore raise the count to 5.
std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

TEST_F(Text_showTest, FillsTheTextOnItsObjectWithTheFourParagraphNotice) {
    GameObject* go = GameObject::Create("Notice");
    go->SetActive(false);
    auto* text = go->AddComponent<UI::Text>();
    text->SetText("placeholder");
    auto* notice = go->AddComponent<Text_show>();
    go->SetActive(true);
    EXPECT_EQ(notice->text.get(), text);

    const std::vector<std::string> paragraphs = Paragraphs(text->text());
    ASSERT_EQ(paragraphs.size(), 4u);
    const char* openings[] = {"\u3000\u30001.本游戏是一款", "\u3000\u30002.本游戏已根据", "\u3000\u30003.游戏中玩家",
                              "\u3000\u30004.游戏主要角色"};
    // rfind with position 0 can only match at the start, which makes it a prefix test.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(paragraphs[i].rfind(openings[i], 0), 0u) << "paragraph " << i + 1;
    EXPECT_TRUE(paragraphs[0].ends_with("管理其游戏行为。"));
    EXPECT_TRUE(paragraphs[1].ends_with("不得超过400元人民币。"));
    EXPECT_TRUE(paragraphs[3].ends_with("与小伙伴重逢的剧情 。")) << "a blank before the last full stop, no line feed";
}

TEST_F(Text_showTest, WithoutATextItChangesNothing) {
    auto* notice = GameObject::Create("Bare")->AddComponent<Text_show>();
    EXPECT_FALSE(notice->text);
}

}  // namespace
