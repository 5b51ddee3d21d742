#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/cancel_token.h"
#include "game/records.h"
#include "session/flow_result.h"

class SessionModel;
struct UiContext;
class wxButton;
class wxEvtHandler;
class wxGauge;
class wxStaticText;

/// The Resources window's read of its fields' build pages, after it opened on
/// the resource page: a line with a gauge and Cancel while the pages come, each
/// field handed to the window as its page arrives, and at the end, when some
/// did not come, which costs are missing with Read Again. The read runs in the
/// background and holds the account watch's rounds, so the village stays the
/// server's active one; closing the window cancels it.
class FieldDetailsRead : public wxPanel {
public:
    /// Gets a field's details: its index in the village and the field as read.
    using FieldTaker = std::function<void(size_t, const ResourceField&)>;

    /// `ended` runs when a read has ended, however it ended.
    FieldDetailsRead(wxWindow* parent, UiContext& context, FieldTaker take,
                     std::function<void()> ended);
    ~FieldDetailsRead() override;

    /// A read started before its window: whose line gets its tells, and its
    /// signal. Made, kept and dropped on the GUI thread only.
    struct EarlyRead {
        wxWeakRef<FieldDetailsRead> target;
        CancelToken cancel;
    };

    /// Reads the build pages of the village's fields with the model's session.
    void Start(const SessionModel& model, const Village& village);
    /// Starts the same read before the window exists, so that its requests go
    /// out while the window is drawn; `owner` outlives the window's making.
    static std::shared_ptr<EarlyRead> StartEarly(UiContext& context, wxEvtHandler* owner,
                                                 const SessionModel& model, const Village& village);
    /// Shows a read started early for this window's village; called before the
    /// GUI thread's next event, so nothing it told is missed.
    void TakeOver(const std::shared_ptr<EarlyRead>& read, const SessionModel& model,
                  const Village& village);
    /// The session ended: the read stops, and no new one can begin.
    void LetGoOfSession();

    bool Reading() const { return reading_; }
    /// By field index, true for each field whose page is still being read.
    std::vector<bool> Pending() const;
    wxGauge* Gauge() const { return gauge_; }
    /// "Reading build pages: 7 of 18", or what is missing once the read ended.
    wxStaticText* Line() const { return line_; }
    wxButton* CancelButton() const { return cancelButton_; }
    wxButton* ReadAgainButton() const { return readAgainButton_; }

    /// One field's details, as the worker tells them.
    struct FieldDetail {
        size_t index = 0;
        ResourceField field;
    };

private:
    /// The line as a read of the village begins; false when there is nothing to read.
    bool Begin(const SessionModel& model, const Village& village);
    /// Starts the worker; what it tells goes to the read's target at that moment.
    static void Launch(UiContext& context, wxEvtHandler* owner, const SessionModel& model,
                       const Village& village, const std::shared_ptr<EarlyRead>& read);
    void OnFieldRead(const FieldDetail& detail);
    void OnReadEnded(const FlowFailure& failure);
    void ShowCount();
    /// The row as it stands: the gauge and Cancel while reading, Read Again after.
    void ShowButtons();
    /// Which costs are missing, why the read ended early, and what brings them.
    wxString MissingCostsText(const FlowFailure& failure) const;
    std::string MissingFieldsText() const;

    UiContext& context_;
    FieldTaker take_;
    std::function<void()> ended_;
    const SessionModel* model_ = nullptr;
    Village village_;  ///< as the resource page showed it, for Read Again
    std::vector<size_t> asked_;
    std::vector<bool> arrived_;  ///< by field index
    size_t arrivedCount_ = 0;
    bool reading_ = false;
    CancelToken cancel_;
    wxGauge* gauge_ = nullptr;
    wxStaticText* line_ = nullptr;
    wxButton* cancelButton_ = nullptr;
    wxButton* readAgainButton_ = nullptr;
};
