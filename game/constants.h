#pragma once
// Names and choice lists shared by every part of the program.

#include <string>
#include <vector>

extern const std::string ConfigFileName;     ///< "config.ini"
extern const std::string LogDirectoryName;   ///< "Logs"
extern const std::string LoginLogFileName;   ///< "Login.log"
extern const std::string QueueDirectoryName; ///< "Queues"
extern const std::string ActiveQueueName;    ///< "QUEUE_RESOURCES_ACTIVE"

extern const std::vector<std::string> FieldNumberChoices; ///< "1" .. "18"
extern const std::vector<std::string> LevelChoices;       ///< "1" .. "20"
extern const std::vector<std::string> ResourceTypeNames;  ///< the four field types

/// "Logs/Login.log"
std::string LoginLogPath();
/// "Queues/QUEUE_RESOURCES_ACTIVE"
std::string ActiveQueuePath();
