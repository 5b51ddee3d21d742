// Placeholder handlers until the login and section flows are wired.
#include "ui/main/main_panel.h"

void MainPanel::OnLoginButton(wxCommandEvent&) {}
void MainPanel::OnSelectVillageButton(wxCommandEvent&) {}
void MainPanel::OnResourcesButton(wxCommandEvent&) {}
void MainPanel::OnBuildingsButton(wxCommandEvent&) {}
void MainPanel::OnUnitsButton(wxCommandEvent&) {}
