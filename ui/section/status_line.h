#pragma once

#include <wx/textctrl.h>

/// The section window's status: a read-only text without a frame, on the
/// window's own background, that wraps to as many lines as its message needs.
/// It shows only while it has something to say; then it takes the focus, so
/// that the message can be read again or copied, and screen readers hear the
/// message as its name.
class StatusLine : public wxTextCtrl {
public:
    /// Hidden until it has a message.
    StatusLine(wxWindow* parent, const wxString& name);

    /// Shows the whole message, or hides the line for an empty one; the
    /// windows around make room for its lines.
    void SetMessage(const wxString& message);

protected:
    /// A few words wide; as many lines high as the message takes at the present width.
    wxSize DoGetBestSize() const override;

private:
    void OnSize(wxSizeEvent& event);
    /// The lines the message takes at the given width of text.
    int LinesAt(int width) const;
    /// Measures again and lays out the windows around when the height changes.
    void FitHeight();

    int height_ = 0;
};
