#pragma once
// What loading any bytes as a configuration file (.zor) must keep to, as a plain function: the
// fuzz target runs it over generated input, a unit test over the sample files.

#include <string>
#include <string_view>

#include "config/ConfigFile.h"

namespace quorin::fuzzcheck {

// Loads bytes as a .zor and checks that every warning names what was damaged (in both
// languages, and a name the file holds), that saving and loading again gives the same
// document, and that the write built from the document gives either every frame or its faults,
// never a frame of a value the load found damaged. Returns what broke; empty when all held.
std::string CheckConfigurationBytes(std::string_view bytes);

// The two halves of it: what depends on the bytes (the warnings), and what depends only on the
// document they gave (save and load, the write), which a caller may skip for a document it has
// already checked.
std::string CheckLoadWarnings(std::string_view bytes, const config::LoadedConfiguration& loaded);
std::string CheckLoadedDocument(const config::LoadedConfiguration& loaded);

}  // namespace quorin::fuzzcheck
