#pragma once
// The file questions of the queue editor, asked through the prompts seam.

#include <wx/string.h>

#include <string>

class Prompts;
class wxWindow;

/// The caption of the queue editor's boxes and questions.
wxString QueueEditorCaption();
/// The filter of the queue file dialogs: queue files first, then every file.
wxString QueueFileWildcard();

// Each question goes through `prompts` and belongs to the window of `parent`,
// which stays in front of it.

/// Asks for a queue file to load; empty when the user cancels.
std::string AskQueueFileToLoad(Prompts& prompts, wxWindow* parent);
/// Asks for a queue file to save to. A name without an extension gets ".queue";
/// an existing file is replaced only when the user agrees. Empty when the user
/// cancels either question.
std::string AskQueueFileToSave(Prompts& prompts, wxWindow* parent);
/// Why the rows on the page are about to go.
enum class RowsLeaving { ByClosing, ByLoading };
/// What the user wants done with rows not yet saved.
enum class UnsavedRowsChoice { Keep, Discard, Save };
/// Asks whether to save the rows first; Keep unless Save or the discard button was clicked.
UnsavedRowsChoice AskAboutUnsavedRows(Prompts& prompts, RowsLeaving leaving, wxWindow* parent);
/// True when path names an existing file that is not a folder.
bool IsExistingFile(const std::string& path);
/// The name after the last '/'.
std::string BaseName(const std::string& path);
