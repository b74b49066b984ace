#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// Sending statements on to a learning-record store: POST <endpoint>statements with Basic auth
// and X-Experience-API-Version 1.0.3, in batches, over HTTPS with the store's certificate
// verified (by the CA file given, else the system's CAs).

struct LrsEndpoint {
  std::string url;  // the store's xAPI endpoint, "https://lrs.example/xapi/"
  std::string key, secret;
  std::string caFile;      // PEM certificates to trust instead of the system's; empty for those
  bool allowHttp = false;  // plain http taken too: only the tests' own stores
  int connectSeconds = 5;
  int readSeconds = 20;  // for reading and for writing one batch
};

struct LrsSendResult {
  std::size_t sent = 0;  // statements the store took, batch by batch, before any error
  std::string error;     // empty when every statement went; never holds the key or the secret
};

inline constexpr std::size_t kLrsBatch = 50;

// Sends the statements (a JSON array) in batches of at most batch; stops at the first refusal.
LrsSendResult SendStatements(const LrsEndpoint& endpoint, const nlohmann::json& statements,
                             std::size_t batch = kLrsBatch);
