#include "ui/section/selected_village.h"

Village SelectedVillageOrEmpty(const Account& account) {
    return account.HasSelectedVillage() ? account.SelectedVillage() : Village();
}
