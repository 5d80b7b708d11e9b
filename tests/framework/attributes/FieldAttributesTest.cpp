/*
 * Checks the table of tags that a type attaches to its fields by name. A sample type lists its
 * fields for the JSON reader in one function and its tags in another; the tests look the tags up
 * by their own or a base type, and then read JSON into the same type to show that the tags leave
 * reading alone.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "framework/attributes/ButtonAttribute.h"
#include "framework/attributes/EnumArrayAttribute.h"
#include "framework/attributes/EnumFlagsAttribute.h"
#include "framework/attributes/OverrideAttribute.h"
#include "framework/attributes/PropertyValueAttribute.h"
#include "framework/attributes/ResourceLinkAttribute.h"
#include "framework/attributes/SceneNameAttribute.h"
#include "framework/attributes/SortingLayerAttribute.h"
#include "framework/attributes/VectorCompactAttribute.h"
#include "framework/utilities/Utilities.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/serialization/JsonReader.h"

namespace {

enum class Slot : int { Head = 0, Body = 1 };

// The two lists are independent and joined by nothing but the name strings. "prices" has a tag but
// is not visited by Fields, while "plain" is visited and has no tag.
struct Tagged {
    int prices[2] = {};
    int sortingLayer = 0;
    int flags = 0;
    std::string scene;
    std::string icon;
    std::string prefab;
    engine::Vector2 size;
    bool reset = false;
    int plain = 0;

    template <class V>
    void Fields(V& v) {
        // One tagged and one untagged field are enough for the reading test to cover both kinds.
        v("sortingLayer", sortingLayer);
        v("plain", plain);
    }
    static void FieldAttributes(engine::FieldAttributeTable& t) {
        t("prices", EnumArrayAttribute("Prices", typeid(Slot)));
        // One call may attach several tags to a field; both are kept, so Of("sortingLayer") has
        // two entries.
        t("sortingLayer", SortingLayerAttribute("SortingLayer"), OverrideAttribute());
        t("flags", EnumFlagsAttribute());
        t("scene", SceneNameAttribute());
        t("icon", ResourceLinkAttribute());
        t("prefab", ResourceLinkAttribute(typeid(engine::GameObject)));
        t("size", VectorCompactAttribute());
        t("reset", ButtonAttribute());
    }
};

TEST(FieldAttributes, AFieldDescriptionCarriesItsTagsAndTheirData) {
    const engine::FieldAttributeTable& table = engine::FieldAttributesOf<Tagged>();

    const auto* enumArray = table.Find<EnumArrayAttribute>("prices");
    ASSERT_NE(enumArray, nullptr);
    EXPECT_EQ(enumArray->PropertyName, "Prices");
    EXPECT_EQ(enumArray->EnumType, std::type_index(typeid(Slot)));

    // A sorting layer is a property value; the override tag is no drawing hint.
    const auto* sorting = table.Find<PropertyValueAttribute>("sortingLayer");
    ASSERT_NE(sorting, nullptr);
    // The lookup asked for the base type and got the derived tag, so Find matches by inheritance
    // and not by exact type.
    EXPECT_NE(dynamic_cast<const SortingLayerAttribute*>(sorting), nullptr);
    EXPECT_EQ(sorting->PropertyName(), "SortingLayer");
    ASSERT_EQ(table.Of("sortingLayer").size(), 2u);
    EXPECT_NE(table.Find<OverrideAttribute>("sortingLayer"), nullptr);
    EXPECT_EQ(dynamic_cast<const engine::PropertyAttribute*>(table.Find<OverrideAttribute>("sortingLayer")), nullptr);

    // A link made without an argument accepts engine::Object; "prefab" narrows that to GameObject.
    EXPECT_EQ(table.Find<ResourceLinkAttribute>("icon")->resourceType, std::type_index(typeid(engine::Object)));
    EXPECT_EQ(table.Find<ResourceLinkAttribute>("prefab")->resourceType, std::type_index(typeid(engine::GameObject)));

    for (const char* field : {"flags", "scene", "size", "reset"}) {
        // Must stop the test on failure, as the next line indexes the first element.
        ASSERT_EQ(table.Of(field).size(), 1u) << field;
        EXPECT_NE(dynamic_cast<const engine::PropertyAttribute*>(table.Of(field)[0]), nullptr) << field;
    }
    EXPECT_NE(table.Find<EnumFlagsAttribute>("flags"), nullptr);
    // The field has a tag, but of another type, so the lookup gives null and not the nearest
    // match.
    EXPECT_EQ(table.Find<ButtonAttribute>("flags"), nullptr);
    EXPECT_TRUE(table.Of("plain").empty());
    // An unknown field name yields an empty list, so callers can loop over the result without
    // asking first.
    EXPECT_TRUE(engine::FieldAttributesOf<Modules::General::Utilities::Utilities>().Of("anything").empty());
}

TEST(FieldAttributes, TagsDoNotChangeHowTheFieldsAreRead) {
    Tagged value;
    engine::ReadContext ctx("tagged.json");
    // The JSON comes from the literal; the name given to the context refers to no file written
    // here.
    engine::ReadFields(nlohmann::json::parse(R"({"sortingLayer": 3, "plain": 4})"), value, ctx);
    EXPECT_TRUE(ctx.ok());
    EXPECT_EQ(value.sortingLayer, 3);
    EXPECT_EQ(value.plain, 4);
}

}  // namespace
