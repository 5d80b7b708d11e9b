#pragma once

// Text tags shared by localised texts and coloured labels.
namespace Constants {

// Colour markup: "^C" and eight hexadecimal digits RRGGBBAA.
namespace TextColorTags {
inline constexpr char GRAY[] = "^C666666FF";
inline constexpr char GREEN[] = "^C64B804FF";
inline constexpr char BLUE[] = "^C0EB0EAFF";
inline constexpr char YELLOW[] = "^CFFFF00FF";
inline constexpr char LIGHT_GRAY[] = "^CBBBBBBFF";
inline constexpr char LIGHT_GREEN[] = "^C439A04AA";
inline constexpr char LIGHT_GRAY_SECOND_VERSION[] = "^C666666AA";
inline constexpr char LIGHT_BLUE_SECOND_VERSION[] = "^C0EB0EAAA";
inline constexpr char PERKS_DESK_GRAY[] = "^C5778A6FF";
inline constexpr char WHITE[] = "^CFFFFFFFF";
}  // namespace TextColorTags

// Placeholders inside localised texts, replaced by the code that shows them.
namespace LocalizationTags {
inline constexpr char LINE[] = "%tag_line%";
inline constexpr char COMMA[] = "%tag_comma%";
inline constexpr char USER[] = "%tag_user%";
inline constexpr char TARGET[] = "%tag_target%";
inline constexpr char TYPE[] = "%tag_type%";
inline constexpr char KEY[] = "%tag_key%";
inline constexpr char NUMBER[] = "%tag_number%";
inline constexpr char START_COLOR[] = "%tag_start_color%";
inline constexpr char END_COLOR[] = "%tag_end_color%";
}  // namespace LocalizationTags

}  // namespace Constants
