#include "ui/section/selected_village.h"

Village SelectedVillageOrEmpty(const Account& account) {
    return account.HasSelectedVillage() ? account.SelectedVillage() : Village();
}

std::string VillageHeading(const Village& village) {
    return village.isCapital ? village.name + " (capital)" : village.name;
}
