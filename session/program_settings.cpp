#include "session/program_settings.h"

#include "base/safe_file_writer.h"
#include "base/small_file_reader.h"
#include "base/translate.h"
#include "files/file_names.h"
#include "game/figure_text.h"

namespace {
const char* const NotifyKey = "Notify";
const char* const ActiveFileKey = "ActiveQueueFile";
const char* const ActiveVillageKey = "ActiveQueueVillage";
const char* const ActiveSinceKey = "ActiveQueueSince";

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
            problem = Tr("The program's settings could not be read: ") + reason +
                      Tr("\n\nThe program goes on with its default settings.");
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
    for (auto& line : lines_)
        if (line.first == key) {
            line.second = value;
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
