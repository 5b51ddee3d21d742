#include "ui/section/status_line.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <functional>

#include "ui/accessibility.h"
#include "ui/window_fit.h"

namespace {
/// How narrow the line may become: a few words.
constexpr int LeastWidthInCharacters = 20;

/// The text view's own background is the window's, so the line reads as a
/// line of the window, in any theme, and not as a box to type in.
void ShowWindowBackground(wxTextCtrl* text) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "textview, textview text { background: transparent; }", -1,
                                    nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(text->GetConnectWidget()),
                                   GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

/// Breaks a word wider than the line into full lines, leaving the last piece
/// in `word`; the number of full lines.
int BreakInside(wxString& word, const std::function<bool(const wxString&)>& fits) {
    int lines = 0;
    while (word.length() > 1 && !fits(word)) {
        size_t length = 1;
        while (length + 1 < word.length() && fits(word.Left(length + 1))) ++length;
        word = word.Mid(length);
        ++lines;
    }
    return lines;
}
}  // namespace

StatusLine::StatusLine(wxWindow* parent, const wxString& name)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL | wxBORDER_NONE,
                 wxDefaultValidator, name) {
    ShowWindowBackground(this);
    Hide();
    Bind(wxEVT_SIZE, &StatusLine::OnSize, this);
}

void StatusLine::SetMessage(const wxString& message) {
    if (GetValue() != message) ChangeValue(message);
    SetAccessibleName(this, message);
    const bool shown = !message.empty();
    if (IsShown() != shown) {
        Show(shown);
        height_ = 0;  // the windows around make room for it, or take it back
    }
    FitHeight();
}

wxSize StatusLine::DoGetBestSize() const {
    const int least = GetCharWidth() * LeastWidthInCharacters;
    // Narrower, the line has not been laid out yet: its width is still to come.
    const int width = GetClientSize().x;
    const int lines = width >= least ? LinesAt(width) : 1;
    return wxSize(least, lines * GetCharHeight() + 2);
}

void StatusLine::OnSize(wxSizeEvent& event) {
    event.Skip();
    FitHeight();
}

int StatusLine::LinesAt(int width) const {
    // The text view breaks between words and, where one word is wider than the
    // line, inside it; a character's width of slack covers its rounding.
    const int room = std::max(1, width - GetCharWidth());
    const auto fits = [&](const wxString& text) { return GetTextExtent(text).x <= room; };
    int lines = 0;
    for (const wxString& paragraph : wxSplit(GetValue(), '\n', '\0')) {
        wxString line;
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            const wxString longer = line.empty() ? word : line + " " + word;
            if (fits(longer)) {
                line = longer;
                continue;
            }
            if (!line.empty()) ++lines;
            line = word;
            lines += BreakInside(line, fits);
        }
        ++lines;
    }
    return std::max(lines, 1);
}

void StatusLine::FitHeight() {
    const int height = DoGetBestSize().y;
    if (height == height_) return;
    height_ = height;
    InvalidateBestSize();
    MakeRoomFor(this);
}
