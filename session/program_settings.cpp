#include "session/program_settings.h"

#include "base/safe_file_writer.h"
#include "base/small_file_reader.h"
#include "base/translate.h"
#include "files/file_names.h"
#include "game/figure_text.h"
#include "game/records.h"

namespace {
const char* const NotifyKey = "Notify";
const char* const ActiveFileKey = "ActiveQueueFile";
const char* const ActiveVillageKey = "ActiveQueueVillage";
const char* const ActiveSinceKey = "ActiveQueueSince";
const char* const LastServerKey = "LastServer";
const char* const LastUserKey = "LastUser";
const char* const LastVillageKey = "LastVillage";

std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        if (c != '\n' && c != '\r') line += c;
    return line;
}
}  // namespace

bool ProgramSettings::Notify() const { return Value(NotifyKey) != "false"; }

void ProgramSettings::SetNotify(bool on) { SetValue(NotifyKey, on ? "true" : "false"); }

std::optional<ActiveQueueNote> ProgramSettings::ActiveQueue() const {
    const std::optional<int64_t> since = ReadCountNumber(Value(ActiveSinceKey));
    if (!since) return std::nullopt;
    return ActiveQueueNote{Value(ActiveFileKey), Value(ActiveVillageKey), *since};
}

void ProgramSettings::SetActiveQueue(const ActiveQueueNote& note) {
    SetValue(ActiveFileKey, OneLine(note.file));
    SetValue(ActiveVillageKey, OneLine(note.village));
    SetValue(ActiveSinceKey, std::to_string(note.since));
}

int LastLogin::RowToChoose(const Account& account, const std::string& loginServer,
                           const std::string& loginUser) const {
    if (account.villages.empty()) return -1;
    if (loginServer != server || loginUser != user || village.empty()) return 0;
    for (size_t row = 0; row < account.villages.size(); ++row)
        if (account.villages[row].name == village) return static_cast<int>(row);
    return 0;
}

LastLogin ProgramSettings::GetLastLogin() const {
    return {Value(LastServerKey), Value(LastUserKey), Value(LastVillageKey)};
}

void ProgramSettings::SetLastLogin(const LastLogin& last) {
    SetValue(LastServerKey, OneLine(last.server));
    SetValue(LastUserKey, OneLine(last.user));
    SetValue(LastVillageKey, OneLine(last.village));
}

bool ProgramSettings::Flag(const std::string& name) const { return Value(name) == "true"; }

void ProgramSettings::SetFlag(const std::string& name) { SetValue(name, "true"); }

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
    for (const auto& [key, value] : lines_) {
        if (!key.empty()) text.append(key).append("=");
        text.append(value).append("\n");
    }
    return text;
}

ProgramSettings ProgramSettings::Load() {
    std::string problem;
    return Load(problem);
}

ProgramSettings ProgramSettings::Load(std::string& problem) {
    std::string text;
    std::string reason;
    switch (ReadSmallFile(SettingsFileName, MaxSettingsBytes, text, reason)) {
        case SmallFileReading::Read:
            return Parse(text);
        case SmallFileReading::Missing:
            return ProgramSettings();
        default:
            // TRANSLATORS: %s says why the settings file could not be read.
            problem = Fill(Tr("The program's settings could not be read: %s\n\nThe program goes "
                              "on with its default settings."),
                           {reason});
            return ProgramSettings();
    }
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

bool HasFolderFlag(const std::string& name) { return ProgramSettings::Load().Flag(name); }

bool SetFolderFlag(const std::string& name) {
    std::string problem;
    ProgramSettings settings = ProgramSettings::Load(problem);
    // A file that was there but not read is not replaced behind the player's back.
    if (!problem.empty()) return false;
    if (settings.Flag(name)) return true;
    settings.SetFlag(name);
    std::string error;
    return settings.Save(error);
}

namespace {
/// Loads the folder's settings, changes them and writes them back whole; a
/// file that was there but not read is left as it is.
template <typename Change>
bool ChangeFolderSettings(Change change) {
    std::string problem;
    ProgramSettings settings = ProgramSettings::Load(problem);
    if (!problem.empty()) return false;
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
