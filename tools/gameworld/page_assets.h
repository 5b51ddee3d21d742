#pragma once
// The style sheet and the client script that every page carries inline.

#include <string>

/// The page style, as the body of a <style> element.
const std::string& StyleSheet();
/// The page script, as the body of a <script> element.
const std::string& ClientScript();
