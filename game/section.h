#pragma once
// The three sections a player opens from the build options page.

/// Which of the village's pages a section window was opened for.
enum class Section { Resources, Buildings, Units };
