/*
 * Defines the names used in the working folder and joins them into two relative paths with a
 * forward slash, touching nothing on disk.
 */
#include "files/file_names.h"

const std::string ConfigFileName = "config.ini";
const std::string SettingsFileName = "quorvel-bot.settings";
const std::string LogDirectoryName = "Logs";
const std::string LoginLogFileName = "Login.log";
const std::string QueueDirectoryName = "Queues";
const std::string ActiveQueueName = "QUEUE_RESOURCES_ACTIVE";

std::string LoginLogPath() { return LogDirectoryName + "/" + LoginLogFileName; }
std::string ActiveQueuePath() { return QueueDirectoryName + "/" + ActiveQueueName; }
