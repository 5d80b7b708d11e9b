/*
 * Exercises the text label from its setters to the drawn picture. A setter that changes something
 * queues a commit, and the next engine frame writes the queued label into its mesh before
 * rendering; checks of the formatted text therefore need no frame, while checks of the mesh do.
 * Along the way come number groups, fitting into a box, localisation keys, literal text, mesh
 * capacity, pixel snapping, tinting, cell layout and templates. The last two tests capture a
 * rendered image and count its red pixels.
 */
#include <string>

#include "SourcePaths.h"
#include "TinyFont.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/Texture2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Template.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
using Mode = SpriteTextMeshData::LineBreakMode;

namespace {

class SpriteTextMeshTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        font = testsupport::LoadTinyFont();
    }
    // The upper left anchor makes a line start at x 0, so an expected vertex is simply the pen
    // position plus the glyph's inset.
    SpriteTextMesh* MakeLabel(std::string text, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("Label");
        if (parent) go->transform()->SetParent(parent);
        auto* label = go->AddComponent<SpriteTextMesh>();
        label->SetFont(font);
        label->SetAnchor(TextAnchor::UpperLeft);
        label->SetText(text);
        return label;
    }
    // Follows the mesh pointer without a check, so it is called after a frame has committed the
    // label. Tests may keep the reference over several frames, since later commits write into the
    // same mesh.
    static const Mesh& MeshOf(SpriteTextMesh* label) { return *label->GetComponent<MeshFilter>()->sharedMesh(); }
    static std::string Shown(SpriteTextMesh* label) { return label->FormattedText().ToUtf8(); }

    std::shared_ptr<FontData> font;
};

TEST_F(SpriteTextMeshTest, NumbersAreGroupedOrShortened) {
    // Digits are split in threes from the right, and those after a point form a run of their own:
    // 5678 becomes 5 678. The digits of a style command are not grouped with the text behind it.
    // Short numbers keep at most one decimal and drop a zero: 1234567 gives 1.2M, 1050 gives 1k.
    const struct {
        const char* text;
        bool disableGrouping;
        bool shortNumbers;
        const char* shown;
    } cases[] = {
        {"Coins 1234567", false, false, "Coins 1 234 567"},
        {"Coins 1234567", true, false, "Coins 1234567"},
        {"123", false, false, "123"},
        {"1234.5678", false, false, "1 234.5 678"},
        {"^cF00F1234", false, false, "1 234"},
        {"1234567", false, true, "1.2M"},
        {"1050", false, true, "1k"},
        {"12000", false, true, "12k"},
    };
    auto* label = MakeLabel("");
    // The first two rows share their text, so the second also checks that a changed grouping flag
    // takes effect when the text stays the same.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label->SetDisableNumberGrouping(c.disableGrouping);
        label->SetUseShortNumbers(c.shortNumbers);
        label->SetText(c.text);
        EXPECT_EQ(Shown(label), c.shown);
    }
}

// Words of the tiny font: "aaaa" 40 wide, a space 5, "W" 20.
TEST_F(SpriteTextMeshTest, TextsWiderThanTheBoxAreFitted) {
    // A limit of 0 is no limit. "aaaa bbbb" is 40 + 5 + 40 = 85 wide and fits into 100; a third
    // word would make 130, so the space before it becomes a break. Fifteen W are 300 wide, hence
    // 150 / 300 = 0.5; a height limit of 4 gives 4 / 10 = 0.4, and the smaller factor wins.
    // Scaling in a cell also enlarges: "aa" could grow by 100 / 20 = 5 in width but by 40 / 10 = 4
    // in height, so it gets 4.
    const struct {
        const char* text;
        Mode mode;
        float maxLength;
        float maxHeight;
        bool scaleInCell;
        const char* shown;
        float scale;
    } cases[] = {
        {"aaaa bbbb cccc", Mode::LineBreak, 100, 0, false, "aaaa bbbb\ncccc", 1},
        {"aaaa bbbb cccc", Mode::LineBreak, 200, 0, false, "aaaa bbbb cccc", 1},
        {"aaaaaaaaaaaa", Mode::LineBreak, 100, 0, false, "aaaaaaaaaaaa", 1},  // one word too wide stays whole
        {"aaaaaaaaaaaa bb", Mode::LineBreak, 100, 0, false, "aaaaaaaaaaaa\nbb", 1},
        {"a 1234567", Mode::LineBreak, 40, 0, false, "a\n1 234 567", 1},  // groups are not split
        {"aaaaaa", Mode::ThreeDots, 50, 0, false, "aaaa...", 1},
        {"aaaaaa", Mode::ThreeDots, 5, 0, false, "...", 1},
        {"WWWWWWWWWWWWWWW", Mode::ScaleDown, 150, 0, false, "WWWWWWWWWWWWWWW", 0.5f},
        {"WWWWWWWWWWWWWWW", Mode::ScaleDown, 150, 8, false, "WWWWWWWWWWWWWWW", 0.5f},  // half height fits
        {"WWWWWWWWWWWWWWW", Mode::ScaleDown, 150, 4, false, "WWWWWWWWWWWWWWW", 0.4f},
        {"WWWWWWWWWWWWWWW", Mode::DoNothing, 150, 0, false, "WWWWWWWWWWWWWWW", 1},
        {"aa", Mode::ScaleDown, 0, 5, false, "aa", 0.5f},
        {"aa", Mode::ScaleDown, 100, 40, true, "aa", 4},  // fills its box
        {"aa", Mode::ScaleDown, 0, 40, true, "aa", 4},
    };
    auto* label = MakeLabel("");
    // One label passes through the whole table, so each row sets all the fitting options anew, and
    // a scale left by one row has to return to 1 where the next asks for none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + std::to_string(c.maxLength));
        label->SetBreakMode(c.mode);
        label->SetMaxTextLength(c.maxLength);
        label->SetMaxTextHeight(c.maxHeight);
        label->SetShouldScaleInCellSize(c.scaleInCell);
        label->SetText(c.text);
        EXPECT_EQ(Shown(label), c.shown);
        // Both axes get the same factor, so the letters keep their proportions.
        EXPECT_FLOAT_EQ(label->Data().lineBreakScale.x, c.scale);
        EXPECT_FLOAT_EQ(label->Data().lineBreakScale.y, c.scale);
    }
}

TEST_F(SpriteTextMeshTest, KeysShowTheirLocalisedText) {
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    GameObject* go = GameObject::Create("Localisation");
    // The object stays inactive until keysFile is set, so the manager has its file name before it
    // becomes active.
    go->SetActive(false);
    auto* manager = go->AddComponent<LocalisationManager>();
    manager->keysFile = "keys_test";
    go->SetActive(true);

    auto* label = MakeLabel("ui.popup.ok");
    EXPECT_EQ(Shown(label), "OK, go\nnow");
    // A key without an entry is shown as it stands, not as an empty label.
    label->SetText("ui.missing");
    EXPECT_EQ(Shown(label), "ui.missing");
    log->messages(LogType::Error);  // the shared key table's duplicate row
}

// Text from outside (a player's name) is shown as typed: no key lookup, no
// style codes or colour tags, no number groups; SetText formats again.
TEST_F(SpriteTextMeshTest, LiteralTextsShowAsTypedUntilTheNextFormattedText) {
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    GameObject* go = GameObject::Create("Localisation");
    go->SetActive(false);
    go->AddComponent<LocalisationManager>()->keysFile = "keys_test";
    go->SetActive(true);
    auto* label = MakeLabel("");
    // Formatted, these texts would change: codes and tags would vanish, the key would be looked
    // up, the double caret would shrink to one and the digits would be grouped. 1234567 has to
    // stay last, because the SetText after the loop repeats it.
    for (const char* typed : {"^C00ff00ffBob", "<color=rgb(255;0;0)>Red</color>", "ui.popup.ok", "a^^b", "1234567"}) {
        SCOPED_TRACE(typed);
        label->SetLiteralText(typed);
        EXPECT_EQ(Shown(label), typed);
        EXPECT_FALSE(label->FormattedText().HasCommands());
    }
    // Comparing the strings alone would skip this call; that the shown text was literal has to
    // count as a difference.
    label->SetText("1234567");  // the same text, formatted again
    EXPECT_EQ(Shown(label), "1 234 567");
    label->SetText("^C00ff00ffBob");
    EXPECT_EQ(Shown(label), "Bob");
    log->messages(LogType::Error);  // the shared key table's duplicate row
}

TEST_F(SpriteTextMeshTest, ChangesCommitOnceBeforeRenderingAndStillLabelsNever) {
    auto* label = MakeLabel("ab");
    EXPECT_TRUE(label->IsCommitQueued());
    engine->RunFrames(1);
    EXPECT_FALSE(label->IsCommitQueued());
    const Mesh& mesh = MeshOf(label);
    EXPECT_EQ(mesh.vertexCount(), 8);
    EXPECT_EQ(mesh.triangles().size(), 12u);
    // The version changes when the mesh is written, so an equal version after three idle frames
    // shows that a still label is not rebuilt.
    const auto version = mesh.version();
    engine->RunFrames(3);
    EXPECT_EQ(mesh.version(), version);

    label->SetText("ab");  // the same text changes nothing
    EXPECT_FALSE(label->IsCommitQueued());
    label->SetText("ba");
    label->SetColor(Color::red());
    EXPECT_EQ(mesh.version(), version);  // not before the frame's pre-render step
    engine->RunFrames(1);
    EXPECT_NE(mesh.version(), version);
    // Vertex 4 opens slot 1: the pen stands at 10 after the b, and the a begins 1 further in.
    EXPECT_FLOAT_EQ(mesh.vertices()[4].x, 11.0f);  // b, then a at 10
    EXPECT_EQ(mesh.colors32()[0], Color32(255, 0, 0, 255));

    label->ForceBuild();  // at once, with or without marks
    EXPECT_FALSE(label->IsCommitQueued());
}

TEST_F(SpriteTextMeshTest, ATextSetBackWithinAFrameRebuildsOnlyWhenSomethingElseChanged) {
    auto* label = MakeLabel("ab");
    engine->RunFrames(1);
    const Mesh& mesh = MeshOf(label);
    auto version = mesh.version();

    label->SetText("123");  // a screen that writes its counter, then its goal, every frame
    label->SetText("ab");
    // Putting the old text back does not take the label off the queue. The frame's commit finds
    // that nothing differs from what the mesh shows and leaves it alone.
    EXPECT_TRUE(label->IsCommitQueued());
    engine->RunFrames(1);
    EXPECT_FALSE(label->IsCommitQueued());
    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(Shown(label), "ab");

    // The colour changes between the two texts, so the restored text must not cancel the rebuild;
    // a check of the text alone would lose the red.
    label->SetText("123");
    label->SetColor(Color::red());
    label->SetText("ab");
    engine->RunFrames(1);
    EXPECT_NE(mesh.version(), version);
    EXPECT_EQ(mesh.colors32()[0], Color32(255, 0, 0, 255));
    // The red commit has moved the version on, so the last step needs a new value to compare with.
    version = mesh.version();

    label->SetLiteralText("ab");  // the same characters, shown as typed: not the committed text
    engine->RunFrames(1);
    EXPECT_NE(mesh.version(), version);
}

TEST_F(SpriteTextMeshTest, CapacityGrowsWithTheLongestTextAndNeverShrinks) {
    auto* label = MakeLabel(std::string(25, 'a'));
    engine->RunFrames(1);
    const Mesh& mesh = MeshOf(label);
    // The shorter text keeps all 25 slots: 25 x 4 = 100 vertices and 25 x 6 = 150 indices. Slots 3
    // to 24 are now empty; vertex 12 is the first of them and 99 the last.
    label->SetText("abc");
    engine->RunFrames(1);
    EXPECT_EQ(label->CurrentCapacity(), 25);
    EXPECT_EQ(mesh.vertexCount(), 100);
    EXPECT_EQ(mesh.triangles().size(), 150u);
    EXPECT_EQ(mesh.vertices()[12], Vector3(0, 0, 0));  // slot 3 collapsed
    EXPECT_EQ(mesh.colors32()[99], Color32(0, 0, 0, 0));

    auto* prewarmed = MakeLabel("abc");
    // This writes into the data past the label's setters, so SetNeedUpdate has to tell the label
    // about the change.
    prewarmed->Data().prewarmedCharactersCount = 20;
    prewarmed->SetNeedUpdate();
    engine->RunFrames(1);
    EXPECT_EQ(MeshOf(prewarmed).vertexCount(), 80);
    EXPECT_EQ(MeshOf(prewarmed).triangles().size(), 120u);
}

TEST_F(SpriteTextMeshTest, VerticesAreSnappedToWholePixelsUnlessSnappingIsOff) {
    // The label sits at 10.25 + 0.5 = 10.75, so its glyph would begin at 11.75. Moving the vertex
    // from 1 to 0.25 puts it on 11. Either switch alone turns this off and leaves x at 1; y is on
    // a whole pixel already and does not move.
    const struct {
        bool globalOff;
        bool ownOff;
        float x;
    } cases[] = {{false, false, 0.25f}, {true, false, 1.0f}, {false, true, 1.0f}};
    for (const auto& c : cases) {
        // This switch is shared by all sprite meshes and outlives the row; the last row leaves
        // snapping on.
        SpriteBaseMesh::SetGlobalDisableRoundShift(c.globalOff);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetLocalPosition({10.25f, 0, 0});
        auto* label = MakeLabel("a", parent->transform());
        label->isRoundShiftDisabled = c.ownOff;
        label->transform()->SetLocalPosition({0.5f, 0, 0});
        engine->RunFrames(1);
        // "a" starts 1 in: floored, then 0.75 to the left.
        EXPECT_FLOAT_EQ(MeshOf(label).vertices()[0].x, c.x);
        EXPECT_FLOAT_EQ(MeshOf(label).vertices()[0].y, -1.0f);
    }
}

TEST_F(SpriteTextMeshTest, LabelColoursTintTheStyleColours) {
    auto* label = MakeLabel("<color=rgb(255;255;0)>a</color>b");
    // The label's colour multiplies the style colour channel by channel, with 127.5 rounded up to
    // 128 here. With the gradient on, SetColor tints the top vertices and SetColor2 the bottom
    // ones: vertex 2 is yellow times (1, 1, 1, 0), which is yellow with alpha 0. The b behind the
    // closing tag starts from the white default.
    label->SetColor(Color(0.5f, 1, 1, 1));
    label->SetUseGradient(true);
    label->SetColor2(Color(1, 1, 1, 0));
    engine->RunFrames(1);
    const auto& colors = MeshOf(label).colors32();
    EXPECT_EQ(colors[0], Color32(128, 255, 0, 255));
    EXPECT_EQ(colors[2], Color32(255, 255, 0, 0));
    EXPECT_EQ(colors[4], Color32(128, 255, 255, 255));

    // The default colour lives in the formatted text until it is made again.
    label->SetColorS(Color::red());
    engine->RunFrames(1);
    EXPECT_EQ(MeshOf(label).colors32()[4], Color32(128, 255, 255, 255));
    // The extra b makes this a new text; the same string again would change nothing and keep the
    // old default. Red times (0.5, 1, 1) then gives 128, 0, 0.
    label->SetText("<color=rgb(255;255;0)>a</color>bb");
    engine->RunFrames(1);
    EXPECT_EQ(MeshOf(label).colors32()[4], Color32(128, 0, 0, 255));

    font->isPacked = true;  // packed colours select channels: never tinted
    // The flag was changed on the font itself, so the label is marked by hand for a new commit.
    label->SetNeedUpdate();
    engine->RunFrames(1);
    EXPECT_EQ(MeshOf(label).colors32()[0], Color32(0, 0, 255, 0));
}

TEST_F(SpriteTextMeshTest, CellsGiveTheBoxTheAlignmentAndThePlace) {
    // Places are measured from the middle of the 200 x 60 cell: half of 60 up for the top, half of
    // 200 to the left for the left side. The text is aligned to that same side, so it runs from
    // the cell's edge inwards.
    const struct {
        AnchorType cell;
        TextAnchor anchor;
        Vector3 position;
    } cases[] = {
        {AnchorType::Top, TextAnchor::UpperCenter, {0, 30, 5}},
        {AnchorType::Bottom, TextAnchor::LowerCenter, {0, -30, 5}},
        {AnchorType::Left, TextAnchor::MiddleLeft, {-100, 0, 5}},
        {AnchorType::Right, TextAnchor::MiddleRight, {100, 0, 5}},
        {AnchorType::Center, TextAnchor::MiddleCenter, {0, 0, 5}},
    };
    auto* label = MakeLabel("a");
    for (const auto& c : cases) {
        // Starting each row at 7, 7 shows that x and y are replaced rather than added to, while
        // the depth of 5 has to survive.
        label->transform()->SetLocalPosition({7, 7, 5});
        label->RepositionForCell({GUILayouterType::Horizontal, c.cell, Rect(0, 0, 200, 60)});
        EXPECT_EQ(label->anchor(), c.anchor);
        EXPECT_EQ(label->transform()->localPosition(), c.position);
        EXPECT_FLOAT_EQ(label->MaxTextLength(), 200.0f);
        EXPECT_FLOAT_EQ(label->MaxTextHeight(), 60.0f);
    }
}

TEST_F(SpriteTextMeshTest, LabelsWithoutFontOrDestroyedWhileQueuedBuildNothing) {
    auto* bare = GameObject::Create("Bare")->AddComponent<SpriteTextMesh>();
    // Without a font there is nothing to lay out: the frame takes the label off the queue, but it
    // gets no slots and its last-letter vertices stay at zero.
    bare->SetText("abc");
    auto* gone = MakeLabel("abc");
    gone->SetText("abcd");
    // Destroyed while its commit is still queued, so the frame must not reach into the dead label.
    // The pointer is not used after this.
    Object::DestroyImmediate(gone->gameObject());
    engine->RunFrames(1);
    EXPECT_EQ(bare->CurrentCapacity(), 0);
    EXPECT_EQ(bare->LastLetterVertices()[0], Vector3(0, 0, 0));
    EXPECT_FALSE(bare->IsCommitQueued());
}

TEST_F(SpriteTextMeshTest, TemplatesNameTheirFontAndSettings) {
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    // No setter runs before the first checks: font, break mode, sorting order, text and colour
    // come with the template, and its number is still grouped like a text that was set in code.
    GameObject* go = Instantiate("Label");
    ASSERT_NE(go, nullptr);
    auto* label = go->GetComponent<SpriteTextMesh>();
    ASSERT_NE(label->DefaultFontData(), nullptr);
    EXPECT_EQ(label->font(), label->DefaultFontData());
    EXPECT_EQ(label->BreakMode(), Mode::ThreeDots);
    EXPECT_EQ(label->SortingOrder(), 3);
    engine->RunFrames(1);
    EXPECT_EQ(Shown(label), "Coins 1 234");
    EXPECT_EQ(MeshOf(label).vertexCount(), 48);
    EXPECT_EQ(MeshOf(label).colors32()[0], Color32(255, 0, 0, 255));
    const auto& material = label->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->mainTexture(), nullptr);  // the font's glyph sheet

    // The two bytes are UTF-8 for U+03A9, the character looked up in the font below.
    label->SetText("\xCE\xA9");  // not on a new sheet: added when asked for
    engine->RunFrames(1);
    const FontData& dejaVu = *label->font();
    // Has to stop the test when the glyph is missing, as the lines after it read that glyph's
    // place on the sheet.
    ASSERT_TRUE(dejaVu.HasChar(0x3A9));
    EXPECT_EQ(MeshOf(label).uv()[0], dejaVu.GetChar(0x3A9).uv0);
    // The material's sheet was uploaded again: the new glyph has ink there.
    const Texture2D& sheet = *label->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture();
    const FontChar& omega = dejaVu.GetChar(0x3A9);
    // uv0 is the glyph's top left corner and uv1 its bottom right one, with v growing upwards, so
    // rows run from uv1.y to uv0.y and columns from uv0.x to uv1.x. Swapping a pair would leave
    // the loops empty and the count at zero.
    int inked = 0;
    for (int y = static_cast<int>(omega.uv1.y * sheet.height()); y < static_cast<int>(omega.uv0.y * sheet.height());
         ++y) {
        for (int x = static_cast<int>(omega.uv0.x * sheet.width()); x < static_cast<int>(omega.uv1.x * sheet.width());
             ++x) {
            if (sheet.GetPixel32(x, y).a > 128) ++inked;
        }
    }
    EXPECT_GT(inked, 10);
}

// A 200 x 200 screen with one world unit a pixel: the label's glyphs reach
// the picture through the engine's mesh renderer and the font's sheet.
TEST_F(SpriteTextMeshTest, LabelsDrawTheirGlyphsInTheirColour) {
    Screen::SetResolution(200, 200);
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the height of the view, so 100 spreads 200 world units over
    // the 200 pixel rows.
    camera->orthographicSize = 100;
    camera->backgroundColor = Color::black();
    auto* label = GameObject::Create("Label")->AddComponent<SpriteTextMesh>();
    label->SetFont(FontData::Get(FontData::kDefaultFont, 40));
    label->SetText("HH");
    label->SetColor(Color::red());
    engine->RunFrames(1);

    const Image image = testsupport::RenderCapture::CaptureToPng(dataDir() + "/label.png");
    ASSERT_FALSE(image.empty());
    // The label stays at the origin, so its mesh bounds can be compared with world positions
    // directly.
    const Bounds box = label->CurrentMeshBounds();
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color32 c = image.GetPixel(x, y);
            // Keeps clearly red pixels; the black background and the dim edges of the strokes are
            // passed over.
            if (c.r < 128 || c.g > 64) continue;
            // Image rows count from the top, while world y grows upwards from the middle: pixel
            // (0, 0) is (-100, 100) and pixel (100, 100) is the origin.
            const bool in = box.Contains({static_cast<float>(x) - 100, 100 - static_cast<float>(y), 0});
            ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, 200);  // two letters' strokes
    EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

// Labels of one font share its material: a fade drives the label's own
// vertex colour, so the other label keeps drawing.
TEST_F(SpriteTextMeshTest, AFadingLabelFadesAloneAndReachesItsEndColour) {
    Screen::SetResolution(200, 200);
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 100;
    camera->backgroundColor = Color::black();
    auto makeLabel = [&](const char* name, float y) {
        auto* label = GameObject::Create(name)->AddComponent<SpriteTextMesh>();
        label->transform()->SetPosition({0, y, 0});
        label->SetFont(FontData::Get(FontData::kDefaultFont, 40));
        label->SetText("HH");
        label->SetColor(Color::red());
        return label;
    };
    // Placed 50 above and 50 below the centre, the two labels fall into different halves of the
    // picture and can be counted apart by row.
    SpriteTextMesh* fading = makeLabel("Fading", 50);
    SpriteTextMesh* steady = makeLabel("Steady", -50);
    auto* tween = fading->gameObject()->AddComponent<Modules::Legacy::Tweens::TweenColor>();
    tween->beginColor = Color::red();
    // Red stays and alpha alone goes to 0, so an empty upper half shows that the vertex alpha
    // reaches the drawing.
    tween->endColor = {1, 0, 0, 0};
    tween->duration = 0.1f;
    tween->SetEndState(0.0f, nullptr);
    // The frames have to cover the tween's 0.1 seconds, because the end colour is compared
    // exactly.
    engine->RunFrames(40);
    EXPECT_EQ(fading->Color(), Color(1, 0, 0, 0));
    // The fade must leave the shared material alone, or this label would go dark along with the
    // other.
    EXPECT_EQ(steady->Color(), Color::red());

    const Image image = testsupport::RenderCapture::CaptureToPng(dataDir() + "/fading_label.png");
    ASSERT_FALSE(image.empty());
    int top = 0, bottom = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color32 c = image.GetPixel(x, y);
            if (c.r < 128 || c.g > 64) continue;
            // Row 0 is the top of the image, so y below 100 is the half with the fading label.
            ++(y < 100 ? top : bottom);
        }
    }
    EXPECT_EQ(top, 0);
    EXPECT_GT(bottom, 200);
}

}  // namespace
