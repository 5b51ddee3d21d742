#include "ui/section/field_details_read.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

#include "game/overview_text.h"
#include "session/flows.h"
#include "session/session_model.h"
#include "session/watch_state.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/player_busy.h"
#include "ui/ui_context.h"

namespace {
/// Tells each field's details to the GUI thread; the page itself the window has.
class TellingObserver : public ResourcesObserver {
public:
    explicit TellingObserver(const std::function<void(FieldDetailsRead::FieldDetail)>& tell)
        : tell_(tell) {}
    void PageRead(const Village&) override {}
    void FieldRead(size_t fieldIndex, const ResourceField& field) override {
        tell_({fieldIndex, field});
    }

private:
    const std::function<void(FieldDetailsRead::FieldDetail)>& tell_;
};
}  // namespace

FieldDetailsRead::FieldDetailsRead(wxWindow* parent, UiContext& context, FieldTaker take,
                                   std::function<void()> ended)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "Build pages"),
      context_(context),
      take_(std::move(take)),
      ended_(std::move(ended)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    line_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "Build pages line");
    gauge_ = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, wxSize(160, -1), wxGA_HORIZONTAL,
                         wxDefaultValidator, "Build pages read");
    cancelButton_ = new wxButton(this, wxID_ANY, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "Cancel reading");
    readAgainButton_ = new wxButton(this, wxID_ANY, _("Read Again"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "Read Again");
    cancelButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        cancel_.Cancel();  // the worker's connections close at their next wait
        cancelButton_->Disable();
    });
    readAgainButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (model_) Start(*model_, village_);
    });
    row->Add(line_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    row->Add(gauge_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    row->Add(cancelButton_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(readAgainButton_, 0, wxALIGN_CENTER_VERTICAL);
    SetSizer(row);
    Hide();  // until a read begins
}

FieldDetailsRead::~FieldDetailsRead() { cancel_.Cancel(); }

void FieldDetailsRead::Start(const SessionModel& model, const Village& village) {
    if (reading_) return;  // one read at a time: its tells count this one's pages
    if (!Begin(model, village)) return;
    auto read = std::make_shared<EarlyRead>();
    read->target = this;
    read->cancel = cancel_;
    Launch(context_, this, model, village, read);
}

std::shared_ptr<FieldDetailsRead::EarlyRead> FieldDetailsRead::StartEarly(UiContext& context,
                                                                          wxEvtHandler* owner,
                                                                          const SessionModel& model,
                                                                          const Village& village) {
    auto read = std::make_shared<EarlyRead>();
    if (!FieldsWithDetailPages(village).empty()) Launch(context, owner, model, village, read);
    return read;
}

void FieldDetailsRead::TakeOver(const std::shared_ptr<EarlyRead>& read, const SessionModel& model,
                                const Village& village) {
    if (reading_ || !Begin(model, village)) {
        read->cancel.Cancel();
        return;
    }
    read->target = this;
    cancel_ = read->cancel;
}

bool FieldDetailsRead::Begin(const SessionModel& model, const Village& village) {
    model_ = &model;
    village_ = village;
    asked_ = FieldsWithDetailPages(village);
    arrived_.assign(village.fields.size(), false);
    arrivedCount_ = 0;
    if (asked_.empty()) return false;
    reading_ = true;
    cancel_ = CancelToken();
    ShowCount();
    ShowButtons();
    return true;
}

void FieldDetailsRead::Launch(UiContext& context, wxEvtHandler* owner, const SessionModel& model,
                              const Village& village, const std::shared_ptr<EarlyRead>& read) {
    // Copies for the worker, which never touches the model.
    const std::string cookie = model.SessionCookie();
    const ServerSettings server = model.Server();
    const std::shared_ptr<ConnectionPool> pool = model.Pool();
    // No watch round switches the server's village while the pages come; the
    // hold goes with the work's end, on the GUI thread.
    auto busy = std::make_shared<PlayerBusy::Moment>(context.busy);
    context.runner.RunInBackground<FlowResult<Village>, FieldDetail>(
        owner,
        [=](const CancelToken& cancel, const std::function<void(FieldDetail)>& tell) {
            TellingObserver observer(tell);
            return RunFieldDetailsFlow({server, pool, cancel}, cookie, village, observer);
        },
        [read](FieldDetail& detail) {
            if (read->target) read->target->OnFieldRead(detail);
        },
        [read, busy](FlowResult<Village>& result) {
            if (read->target) read->target->OnReadEnded(result.failure);
        },
        read->cancel);
}

std::vector<bool> FieldDetailsRead::Pending() const {
    std::vector<bool> pending(arrived_.size(), false);
    if (!reading_) return pending;
    for (size_t i : asked_)
        if (i < pending.size()) pending[i] = !arrived_[i];
    return pending;
}

void FieldDetailsRead::LetGoOfSession() {
    model_ = nullptr;
    cancel_.Cancel();
    if (!reading_) ShowButtons();
}

void FieldDetailsRead::OnFieldRead(const FieldDetail& detail) {
    if (detail.index >= arrived_.size() || arrived_[detail.index]) return;
    arrived_[detail.index] = true;
    ++arrivedCount_;
    take_(detail.index, detail.field);
    ShowCount();
}

void FieldDetailsRead::OnReadEnded(const FlowFailure& failure) {
    reading_ = false;
    ended_();
    if (arrivedCount_ >= asked_.size()) {
        Hide();  // every cost is in: the row has nothing more to say
        GetParent()->Layout();
        return;
    }
    // Whatever ended it, the pages that came stay; the missing ones are named.
    const wxString text = MissingCostsText(failure);
    line_->SetLabelText(text);
    line_->SetToolTip(text);
    ShowButtons();
}

wxString FieldDetailsRead::MissingCostsText(const FlowFailure& failure) const {
    const wxString fields = ToDisplay(MissingFieldsText());
    const std::string reason = failure.Failed() ? FailureReasonText(failure) : "";
    const wxString because = ToDisplay(reason);
    if (reason.empty() && model_) {
        // TRANSLATORS: %s names the fields, "Woodcutter (Field 1), Clay Pit (Field 5)".
        return wxString::Format(_("Costs missing for %s. Read Again reads them."), fields);
    }
    if (reason.empty()) {
        // TRANSLATORS: %s names the fields, "Woodcutter (Field 1), Clay Pit (Field 5)".
        return wxString::Format(
            _("Costs missing for %s. Log in and open the window again to read them."), fields);
    }
    if (model_) {
        // TRANSLATORS: the fields ("Woodcutter (Field 1), Clay Pit (Field 5)"), then why the
        // read ended ("it was cancelled").
        return wxString::Format(_("Costs missing for %1$s (%2$s). Read Again reads them."), fields,
                                because);
    }
    // TRANSLATORS: the fields ("Woodcutter (Field 1), Clay Pit (Field 5)"), then why the read
    // ended ("the game server ended the session").
    return wxString::Format(
        _("Costs missing for %1$s (%2$s). Log in and open the window again to read them."), fields,
        because);
}

std::string FieldDetailsRead::MissingFieldsText() const {
    std::string names;
    for (size_t i : asked_) {
        if (i >= arrived_.size() || arrived_[i]) continue;
        names += (names.empty() ? "" : ", ") + FieldName(village_.fields[i]);
    }
    return names;
}

void FieldDetailsRead::ShowCount() {
    // TRANSLATORS: the build pages read so far, then how many there are.
    const wxString text =
        wxString::Format(_("Reading build pages: %zu of %zu"), arrivedCount_, asked_.size());
    line_->SetLabelText(text);
    line_->SetToolTip(text);
    gauge_->SetRange(static_cast<int>(asked_.size()));
    gauge_->SetValue(static_cast<int>(arrivedCount_));
}

void FieldDetailsRead::ShowButtons() {
    gauge_->Show(reading_);
    cancelButton_->Show(reading_);
    cancelButton_->Enable(reading_);
    readAgainButton_->Show(!reading_);
    readAgainButton_->Enable(model_ != nullptr);
    Show();
    Layout();
    GetParent()->Layout();
}
