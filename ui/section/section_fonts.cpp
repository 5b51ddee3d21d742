/*
 * Builds an upright, bold, default-family font without underline.
 */
#include "ui/section/section_fonts.h"

wxFont BoldFont(int pointSize) {
    return wxFont(pointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                  wxEmptyString, wxFONTENCODING_DEFAULT);
}
