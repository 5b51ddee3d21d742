#pragma once
// The file questions of the queue editor, asked through the prompts seam.

#include <string>

/// The filter of the queue file dialogs: queue files first, then every file.
extern const char* const QueueFileWildcard;

/// Asks for a queue file to open; empty when the user cancels.
std::string AskQueueFileToOpen();
/// Asks for a queue file to save to. A name without an extension gets ".queue";
/// an existing file is replaced only when the user agrees. Empty when the user
/// cancels either question.
std::string AskQueueFileToSave();
/// True when path names an existing file that is not a folder.
bool IsExistingFile(const std::string& path);
