#pragma once
// The three sections a player opens from the build options page.

/// Which of the village's pages a section window was opened for.
enum class Section { Resources, Buildings, Units };

/// "Resources", "Buildings" or "Units": the section's name in titles and tabs.
inline const char* SectionName(Section section) {
    switch (section) {
        case Section::Buildings: return "Buildings";
        case Section::Units: return "Units";
        default: return "Resources";
    }
}
