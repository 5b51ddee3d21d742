#include "session/program_settings.h"

#include "files/file_names.h"
#include "game/records.h"
#include "queue/file_io.h"

namespace {
const char* const NotifyKey = "Notify";
const char* const LastServerKey = "LastServer";
const char* const LastUserKey = "LastUser";
const char* const LastVillageKey = "LastVillage";
// The file is the program's and small; anything bigger is not ours.
constexpr size_t MaxSettingsBytes = 64 * 1024;
}  // namespace

bool ProgramSettings::Notify() const { return Value(NotifyKey) != "false"; }

void ProgramSettings::SetNotify(bool on) { SetValue(NotifyKey, on ? "true" : "false"); }

bool ProgramSettings::Flag(const std::string& name) const { return Value(name) == "true"; }

void ProgramSettings::SetFlag(const std::string& name) { SetValue(name, "true"); }

int LastLogin::RowToChoose(const Account& account, const std::string& loginServer,
                           const std::string& loginUser) const {
    if (account.villages.empty()) return -1;
    if (loginServer != server || loginUser != user || village.empty()) return 0;
    for (size_t row = 0; row < account.villages.size(); ++row)
        if (account.villages[row].name == village) return static_cast<int>(row);
    return 0;
}

LastLogin ProgramSettings::GetLastLogin() const {
    return {Text(LastServerKey), Text(LastUserKey), Text(LastVillageKey)};
}

void ProgramSettings::SetLastLogin(const LastLogin& last) {
    SetText(LastServerKey, last.server);
    SetText(LastUserKey, last.user);
    SetText(LastVillageKey, last.village);
}

ProgramSettings ProgramSettings::Parse(const std::string& text) {
    ProgramSettings settings;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos && equals > 0)
            settings.lines_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        else if (!line.empty())
            settings.lines_.emplace_back("", line);
        start = end + 1;
    }
    return settings;
}

std::string ProgramSettings::Format() const {
    std::string text;
    for (const auto& [key, value] : lines_)
        text += (key.empty() ? value : key + "=" + value) + "\n";
    return text;
}

ProgramSettings ProgramSettings::Load() {
    std::string text;
    std::string error;
    if (!ReadWholeFile(SettingsFileName, text, error) || text.size() > MaxSettingsBytes)
        return ProgramSettings();
    return Parse(text);
}

bool ProgramSettings::Save(std::string& error) const {
    return WriteFileAtomically(SettingsFileName, Format(), error);
}

std::string ProgramSettings::Value(const std::string& key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->first == key) return it->second;
    return "";
}

void ProgramSettings::SetValue(const std::string& key, const std::string& value) {
    // The last line of a key is the one read.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->first == key) {
            it->second = value;
            return;
        }
    lines_.emplace_back(key, value);
}

std::string ProgramSettings::Text(const std::string& key) const {
    const std::string written = Value(key);
    std::string text;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\\' || i + 1 == written.size()) {
            text += written[i];
            continue;
        }
        const char escaped = written[++i];
        text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
    }
    return text;
}

void ProgramSettings::SetText(const std::string& key, const std::string& text) {
    std::string written;
    for (const char c : text) {
        if (c == '\n')
            written += "\\n";
        else if (c == '\r')
            written += "\\r";
        else if (c == '\\')
            written += "\\\\";
        else
            written += c;
    }
    SetValue(key, written);
}

bool HasFolderFlag(const std::string& name) { return ProgramSettings::Load().Flag(name); }

bool SetFolderFlag(const std::string& name) {
    ProgramSettings settings = ProgramSettings::Load();
    if (settings.Flag(name)) return true;
    settings.SetFlag(name);
    std::string error;
    return settings.Save(error);
}

namespace {
/// Loads the folder's settings, changes them and writes them back whole.
template <typename Change>
bool ChangeFolderSettings(Change change) {
    ProgramSettings settings = ProgramSettings::Load();
    change(settings);
    std::string error;
    return settings.Save(error);
}
}  // namespace

LastLogin FolderLastLogin() { return ProgramSettings::Load().GetLastLogin(); }

bool RememberLogin(const std::string& server, const std::string& user) {
    return ChangeFolderSettings([&](ProgramSettings& settings) {
        LastLogin last = settings.GetLastLogin();
        if (last.server != server || last.user != user) last = {server, user, ""};
        settings.SetLastLogin(last);
    });
}

bool RememberVillage(const std::string& name) {
    return ChangeFolderSettings([&](ProgramSettings& settings) {
        LastLogin last = settings.GetLastLogin();
        last.village = name;
        settings.SetLastLogin(last);
    });
}
