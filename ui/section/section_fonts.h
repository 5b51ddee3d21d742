#pragma once

#include <wx/font.h>

/// A bold font of the default family in the given point size.
wxFont BoldFont(int pointSize);
