#pragma once
// What the commands that read configuration files for people share: loading the file a command
// was given, and the language of texts meant for people.

#include <optional>

#include <QString>

#include "cli/CliContext.h"
#include "common/Language.h"
#include "config/ConfigFile.h"

namespace quorin::cli {

// The command's own --lang, else the global one (Ukrainian unless given; never the locale's).
// nullopt (said on stderr) for a --lang that is neither uk nor en.
std::optional<Language> TextLanguage(CliContext& ctx);

// Loads a configuration file given as an argument; a missing or unreadable one is reported and
// gives nullopt (bad input). The loader's warnings are reported.
std::optional<config::LoadedConfiguration> LoadConfigurationArgument(CliContext& ctx,
                                                                     const QString& file);

}  // namespace quorin::cli
