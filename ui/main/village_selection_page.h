#pragma once

#include <cstddef>

#include "session/flow_result.h"
#include "session/session_events.h"
#include "ui/main/keyring_note.h"
#include "ui/main/main_page.h"

class Account;
class PageHost;
class RunningOperation;
class VillageList;
struct VillageSwitched;
class wxBoxSizer;
class wxButton;
class wxCommandEvent;
class wxDataViewEvent;
class wxStaticText;
class wxWindow;

/// The village selection page: the account, its villages, and Select Village,
/// which makes the chosen village the active one on the server.
class VillageSelectionPage : public MainPage {
public:
    explicit VillageSelectionPage(PageHost& host);

    wxString Title() const override;
    /// Creates the controls, fills them from the model's account and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel) override;
    /// Shows another account's texts and villages (after a new login), the
    /// model's chosen row selected.
    void Fill(const Account& account);
    /// The keyring's note follows its own state, whatever showing the page showed.
    void Shown() override;
    /// Focuses the village list on the chosen row, so that Enter opens it and
    /// the arrows move from it.
    void Focus() override;
    /// Chooses the row, as a click would, and focuses the list.
    void ShowRow(int row);

    void OnSelectVillageButton(wxCommandEvent& event);
    void OnVillageSelectionChanged(wxDataViewEvent& event);
    void OnVillageActivated(wxDataViewEvent& event);
    void OnLogoutButton(wxCommandEvent& event);
    void OnExitButton(wxCommandEvent& event);

    wxStaticText* UserName() const { return userName_; }
    wxStaticText* Rank() const { return rank_; }
    wxStaticText* Tribe() const { return tribe_; }
    wxStaticText* Alliance() const { return alliance_; }
    VillageList* Villages() const { return villages_; }
    wxButton* SelectVillageButton() const { return selectVillageButton_; }
    wxButton* LogoutButton() const { return logoutButton_; }
    wxButton* ExitButton() const { return exitButton_; }
    /// What the keyring does after the login, with its Cancel while it waits.
    KeyringNote& Note() { return keyringNote_; }

private:
    /// Select Village with nothing chosen: the progress comes and goes, then the box.
    void AskToChoose();
    /// Makes the chosen village the active one (or asks to choose one).
    void SwitchToChosen();
    void PresentSwitch(FlowResult<VillageSwitched>& result, size_t selection,
                       RunningOperation& operation);

    /// Selects the model's chosen row, if any, and lets Select Village act on it.
    void ShowChosenRow();

    PageHost& host_;
    KeyringNote keyringNote_;
    /// A login brings a new account: the page, once built, shows it.
    SessionEvents::Subscription accountChanges_;
    wxStaticText* userName_ = nullptr;
    wxStaticText* rank_ = nullptr;
    wxStaticText* tribe_ = nullptr;
    wxStaticText* alliance_ = nullptr;
    VillageList* villages_ = nullptr;
    wxButton* selectVillageButton_ = nullptr;
    wxButton* logoutButton_ = nullptr;
    wxButton* exitButton_ = nullptr;
};
