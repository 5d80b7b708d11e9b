/*
 * Holds the test banner's settings and turns the raw fields into usable numbers. Reading through
 * the accessors matters, because three of them do more than return a field: the two area sizes
 * drop to zero when their switch is off, and the density comes either from a device entry or from
 * a custom number. Fields hands the same members to a visitor under fixed text keys, after those
 * of the base class. The EnumNames overloads supply the text for the three enums.
 */
#pragma once
#include <span>

#include "monetization/ads/AdModuleSettings.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Vector2.h"
#include "platform/serialization/Attribute.h"

namespace Modules::Advertising {

// How the editor service's test banner is sized and placed.
class CustomBannerSettings : public AdModuleSettings {
public:
    enum class BannerSizeType : int {
        BannerType_320x50 = 0,
        BannerType_300x250 = 1,
        BannerType_728x90 = 2,
        BannerType_160x600 = 3,
        BannerType_Custom = 4
    };
    enum class BannerPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };
    // Screen densities of known devices.
    enum class DeviceDPI : int {
        // None and Custom are markers rather than densities. CurrentDeviceDPI casts the other
        // entries straight to int, so a new device entry must have its real density as its value.
        None = 0,
        Iphone5 = 326,
        Iphone7Plus = 401,
        IphoneX = 463,
        IphoneXr = 324,
        IphoneXsMax = 456,
        SamsungS8 = 568,
        XiaomiRN5 = 403,
        Custom = 465
    };

    CustomBannerSettings() = default;
    CustomBannerSettings(BannerSizeType sizeType, BannerPosition position, engine::Vector2 customBannerSize,
                         bool useNotchArea, float notchAreaSize, bool useHomeButtonArea, float homeButtonAreaSize,
                         DeviceDPI currentDeviceDPI, int customDeviceDPI)
        : sizeType(sizeType),
          position(position),
          customBannerSize(customBannerSize),
          useNotchArea(useNotchArea),
          notchAreaSize(notchAreaSize),
          useHomeButtonArea(useHomeButtonArea),
          homeButtonAreaSize(homeButtonAreaSize),
          currentDeviceDPI(currentDeviceDPI),
          customDeviceDPI(customDeviceDPI) {}

    ::AdModule ModuleType() const override { return ::AdModule::Banner; }
    BannerSizeType SizeType() const { return sizeType; }
    BannerPosition Position() const { return position; }
    // Returned whatever the size type is, so a caller has to look at SizeType first to know
    // whether this size applies.
    engine::Vector2 CustomBannerSize() const { return customBannerSize; }
    // With the default 63 and the switch off this gives 0, while the field keeps 63 and comes back
    // when the switch is turned on again.
    float NotchAreaSize() const { return useNotchArea ? notchAreaSize : 0.0f; }
    float HomeButtonAreaSize() const { return useHomeButtonArea ? homeButtonAreaSize : 0.0f; }
    // The custom density stands in for None and Custom; 463 when it is 0.
    int CurrentDeviceDPI() const;

    BannerSizeType sizeType = BannerSizeType::BannerType_320x50;
    BannerPosition position = BannerPosition::Bottom;
    // Stays zero by zero until set, even when the size type is BannerType_Custom.
    engine::Vector2 customBannerSize{0.0f, 0.0f};
    bool useNotchArea = true;
    float notchAreaSize = 63.0f;
    bool useHomeButtonArea = true;
    float homeButtonAreaSize = 44.0f;
    DeviceDPI currentDeviceDPI = DeviceDPI::IphoneX;
    int customDeviceDPI = 0;

    template <class V>
    void Fields(V& v) {
        // The base class's fields go through the visitor first, so its settings are not lost when
        // this class is visited.
        AdModuleSettings::Fields(v);
        // The visitor gets each member under a text key. The key is separate from the member's
        // name, so renaming a member does not require changing the key.
        v("sizeType", sizeType);
        v("position", position);
        v("customBannerSize", customBannerSize);
        v("useNotchArea", useNotchArea);
        v("notchAreaSize", notchAreaSize);
        v("useHomeButtonArea", useHomeButtonArea);
        v("homeButtonAreaSize", homeButtonAreaSize);
        v("currentDeviceDPI", currentDeviceDPI);
        v("customDeviceDPI", customDeviceDPI);
    }
};

// The unnamed parameter only selects the overload by type; its value is never read.
inline std::span<const engine::EnumEntry<CustomBannerSettings::BannerSizeType>> EnumNames(
    CustomBannerSettings::BannerSizeType) {
    using T = CustomBannerSettings::BannerSizeType;
    // Static storage keeps the table alive after the return, which the returned span needs because
    // it does not own the entries. A new enumerator needs its own row here.
    static constexpr engine::EnumEntry<T> names[] = {{T::BannerType_320x50, "BannerType_320x50"},
                                                     {T::BannerType_300x250, "BannerType_300x250"},
                                                     {T::BannerType_728x90, "BannerType_728x90"},
                                                     {T::BannerType_160x600, "BannerType_160x600"},
                                                     {T::BannerType_Custom, "BannerType_Custom"}};
    return names;
}

inline std::span<const engine::EnumEntry<CustomBannerSettings::BannerPosition>> EnumNames(
    CustomBannerSettings::BannerPosition) {
    using T = CustomBannerSettings::BannerPosition;
    static constexpr engine::EnumEntry<T> names[] = {
        {T::Top, "Top"},           {T::Bottom, "Bottom"},         {T::TopLeft, "TopLeft"},
        {T::TopRight, "TopRight"}, {T::BottomLeft, "BottomLeft"}, {T::BottomRight, "BottomRight"}};
    return names;
}

inline std::span<const engine::EnumEntry<CustomBannerSettings::DeviceDPI>> EnumNames(CustomBannerSettings::DeviceDPI) {
    using T = CustomBannerSettings::DeviceDPI;
    static constexpr engine::EnumEntry<T> names[] = {
        {T::None, "None"},           {T::Iphone5, "Iphone5"},     {T::Iphone7Plus, "Iphone7Plus"},
        {T::IphoneX, "IphoneX"},     {T::IphoneXr, "IphoneXr"},   {T::IphoneXsMax, "IphoneXsMax"},
        {T::SamsungS8, "SamsungS8"}, {T::XiaomiRN5, "XiaomiRN5"}, {T::Custom, "Custom"}};
    return names;
}

// A settings-editor tag naming a density; no field carries it.
class DeviceDpiAttribute : public engine::PropertyAttribute {
public:
    explicit DeviceDpiAttribute(CustomBannerSettings::DeviceDPI dpiType) : DpiType(dpiType) {}

    CustomBannerSettings::DeviceDPI DpiType;
};

inline int CustomBannerSettings::CurrentDeviceDPI() const {
    // A named device wins over the custom number: Iphone5 with a custom density of 500 still gives
    // 326.
    if (currentDeviceDPI != DeviceDPI::None && currentDeviceDPI != DeviceDPI::Custom)
        return static_cast<int>(currentDeviceDPI);
    // Custom with 0 gives 463, not the 465 behind the Custom entry; Custom with 500 gives 500.
    // Only zero triggers the fallback, so a negative number would be returned as it is.
    return customDeviceDPI != 0 ? customDeviceDPI : static_cast<int>(DeviceDPI::IphoneX);
}

}  // namespace Modules::Advertising
