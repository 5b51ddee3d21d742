#pragma once
// The program's own settings, one file per working folder beside config.ini,
// which stays the user's: written by the program, lines "Key=value".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/size_text.h"

class Account;

/// Who logged in last in a folder and the village they chose last; never a password.
struct LastLogin {
    std::string server;   ///< the game server as the login page writes it; "" for none
    std::string user;     ///< "" for none
    std::string village;  ///< the name of the village they made active last; "" for none

    /// The row to choose in the village list after `user` logged in on
    /// `server`: their village of last time, else the first; -1 without villages.
    int RowToChoose(const Account& account, const std::string& server,
                    const std::string& user) const;
};

/// Which queue was last set active: the file its rows came from or went to
/// ("" for rows never saved), the village it was planned for, and when.
struct ActiveQueueNote {
    std::string file;
    std::string village;
    int64_t since = 0;  ///< seconds since the epoch, UTC
};

/// The settings file is the program's and small; anything bigger is not ours.
constexpr size_t MaxSettingsBytes = 64 * KiB;

class ProgramSettings {
public:
    /// Desktop notices from the section window; on unless switched off.
    bool Notify() const;
    void SetNotify(bool on);

    /// The queue last set active; none until one was, or when the lines are unreadable.
    std::optional<ActiveQueueNote> ActiveQueue() const;
    /// Line breaks in the names are left out, so each stays one line of the file.
    void SetActiveQueue(const ActiveQueueNote& note);

    /// A flag of this folder, such as an offer already made once; false until set.
    bool Flag(const std::string& name) const;
    void SetFlag(const std::string& name);

    LastLogin GetLastLogin() const;
    /// Line breaks are left out, as in the queue's names.
    void SetLastLogin(const LastLogin& last);

    /// The settings a file's text holds; lines it does not know are kept as they are.
    static ProgramSettings Parse(const std::string& text);
    std::string Format() const;

    /// The settings of the working folder; the defaults when there is no file.
    static ProgramSettings Load();
    /// The same, with what was wrong with a file that was there but not read
    /// (a link, not a plain file, too large): the defaults then, and `problem`
    /// a message for the player; "" when the file was read or is missing.
    static ProgramSettings Load(std::string& problem);
    /// Writes the file whole or not at all. False with a reason.
    bool Save(std::string& error) const;

private:
    std::vector<std::pair<std::string, std::string>> lines_;  ///< key (empty: kept line), value
    std::string Value(const std::string& key) const;
    void SetValue(const std::string& key, const std::string& value);
};

/// Whether the flag was set in this folder; false when the file is missing or unreadable.
bool HasFolderFlag(const std::string& name);
/// Sets the flag, keeping the file's other lines; false when the file could not be
/// written, or was there but could not be read (it is then left as it is).
bool SetFolderFlag(const std::string& name);

/// Who logged in last in this folder; empty when nobody did or the file is unreadable.
LastLogin FolderLastLogin();
/// Keeps the user and the server of a successful login; the village chosen
/// last stays only when they are the same as last time. False when not written.
bool RememberLogin(const std::string& server, const std::string& user);
/// Keeps the village just made active as the last login's. False when not written.
bool RememberVillage(const std::string& name);
