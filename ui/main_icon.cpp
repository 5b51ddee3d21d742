/*
 * Turns the embedded PNG images into window icons, one alone or all in a bundle. An image that
 * cannot be decoded gives an empty icon, which the bundle leaves out.
 */
#include "ui/main_icon.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "ui/main_icon_data.h"

namespace {

wxIcon IconFromPng(const EmbeddedPng& png) {
    // The toolkit reads PNG data only through a registered handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxIcon icon;
    const wxBitmap bitmap = wxBitmap::NewFromPNGData(png.data, png.size);
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

}  // namespace

// Index 0 is the smallest size only while the image table stays sorted.
wxIcon MainIcon() { return IconFromPng(MainIconImages[0]); }

wxIconBundle MainIcons() {
    wxIconBundle bundle;
    for (std::size_t i = 0; i < MainIconImageCount; ++i) {
        const wxIcon icon = IconFromPng(MainIconImages[i]);
        if (icon.IsOk()) bundle.AddIcon(icon);
    }
    return bundle;
}
