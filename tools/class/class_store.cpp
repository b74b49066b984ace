/*
 * Reads and writes the instructor's key hash and the learning-record settings through the virtual
 * Setting and SetSettings, so that both stores share this code, and finishes a backup for either
 * of them.
 */
#include "tools/class/class_store.h"

#include <cstdio>
#include <filesystem>

StoreResult<std::optional<std::string>> ClassStore::InstructorKeyHash() {
  return Setting(kInstructorKeySetting);
}

StoreResult<Done> ClassStore::SetInstructorKeyHash(const std::string& sha256Hex) {
  return SetSettings({{kInstructorKeySetting, sha256Hex}});
}

StoreResult<LrsSettings> ClassStore::Lrs() {
  LrsSettings settings;
  for (const auto& [name, field] :
       {std::pair{kLrsEndpointSetting, &settings.endpoint},
        std::pair{kLrsKeySetting, &settings.key}, std::pair{kLrsSecretSetting, &settings.secret}}) {
    StoreResult<std::optional<std::string>> value = Setting(name);
    // The first failed read ends the call, so a caller gets all three settings or a failure, never
    // a half-filled struct.
    if (!value.ok()) return StoreFailure{value.error};
    *field = value->value_or("");
  }
  return settings;
}

// One SetSettings call, hence one transaction: a new endpoint is never kept with the old key.
StoreResult<Done> ClassStore::SetLrs(const LrsSettings& settings) {
  return SetSettings({{kLrsEndpointSetting, settings.endpoint},
                      {kLrsKeySetting, settings.key},
                      {kLrsSecretSetting, settings.secret}});
}

StoreResult<Done> EndBackup(const std::string& partial, const std::string& path,
                            std::string error) {
  std::error_code renamed;
  // An error passed in skips the rename, so path keeps whatever it held.
  if (error.empty()) std::filesystem::rename(partial, path, renamed);
  if (renamed) error = "резервная копия: " + renamed.message();
  if (!error.empty()) {
    std::remove(partial.c_str());
    return StoreFailure{error};
  }
  return Done{};
}
