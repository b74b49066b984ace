#include "tools/class/class_store.h"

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
    if (!value.ok()) return StoreFailure{value.error};
    *field = value->value_or("");
  }
  return settings;
}

StoreResult<Done> ClassStore::SetLrs(const LrsSettings& settings) {
  return SetSettings({{kLrsEndpointSetting, settings.endpoint},
                      {kLrsKeySetting, settings.key},
                      {kLrsSecretSetting, settings.secret}});
}
