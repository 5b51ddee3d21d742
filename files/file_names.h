#pragma once
// The files and folders of the working folder, relative to it.

#include <string>

extern const std::string ConfigFileName;      ///< "config.ini"
extern const std::string SettingsFileName;    ///< "quorvel-bot.settings", the program's own
extern const std::string LogDirectoryName;    ///< "Logs"
extern const std::string LoginLogFileName;    ///< "Login.log"
extern const std::string QueueDirectoryName;  ///< "Queues"
extern const std::string ActiveQueueName;     ///< "QUEUE_RESOURCES_ACTIVE"

/// "Logs/Login.log"
std::string LoginLogPath();
/// "Queues/QUEUE_RESOURCES_ACTIVE"
std::string ActiveQueuePath();
