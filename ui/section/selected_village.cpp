/*
 * Falls back to a default village without a selection, and puts a capital's name into a
 * translatable pattern.
 */
#include "ui/section/selected_village.h"

#include "ui/display_text.h"
#include "ui/gettext.h"

Village SelectedVillageOrEmpty(const Account& account) {
    return account.HasSelectedVillage() ? account.SelectedVillage() : Village();
}

wxString VillageHeading(const Village& village) {
    const wxString name = ToDisplay(village.name);
    return village.isCapital ? wxString::Format(_("%s (capital)"), name) : name;
}
