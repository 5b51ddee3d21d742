/*
 * Keeps each flag as a "name=true" line in one small text file. A flag counts as set when exactly
 * that line is present; setting one reads the text, appends the line and replaces the file.
 */
#include "session/folder_settings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "files/file_names.h"

namespace {

// A file far larger than its few flags is not ours to keep.
const std::streamsize kMaxBytes = 64 * 1024;

std::string FlagLine(const std::string& name) { return name + "=true"; }

// A missing file yields zero bytes, so the text comes back empty.
std::string ReadSettings() {
    std::ifstream in(SettingsFileName, std::ios::binary);
    std::string text(static_cast<size_t>(kMaxBytes), '\0');
    in.read(&text[0], kMaxBytes);
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

bool HasLine(const std::string& text, const std::string& wanted) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line == wanted) return true;
    return false;
}

}  // namespace

bool HasFolderFlag(const std::string& name) { return HasLine(ReadSettings(), FlagLine(name)); }

bool SetFolderFlag(const std::string& name) {
    std::string text = ReadSettings();
    if (HasLine(text, FlagLine(name))) return true;
    // Without this, adding b to an unterminated "a=true" would give "a=trueb=true" and lose both
    // flags.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += FlagLine(name) + "\n";
    // Written aside and renamed, so a failed write leaves the old file whole.
    const std::string temporary = SettingsFileName + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings a buffered write error out before the check, while the old file is still
        // in place.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), SettingsFileName.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
