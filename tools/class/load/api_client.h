#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The few requests of the server's HTTP interface that the load tool makes, over cpp-httplib.

struct ApiReply {
  int status = 0;       // the HTTP status; 0 when no reply came
  std::string error;    // of no reply: the client's error
  nlohmann::json body;  // the JSON body; null for none or another body
  int retryAfter = 0;   // seconds, from Retry-After
};

// A client for one simulated person, from its own loopback address (127.0.0.X) when one is
// given, so that the server's limits per address see a classroom rather than one machine.
// Without keepAlive every request asks the server to close the connection afterwards.
std::unique_ptr<httplib::Client> MakeClient(const std::string& url,
                                            const std::string& sourceAddress, bool keepAlive);

// The loopback source address of the i-th person: 127.0.0.2 .. 127.0.0.254 in turn.
std::string LoopbackSource(std::size_t index);

ApiReply Send(httplib::Client& client, const std::string& method, const std::string& path,
              const std::string& bearer, const std::optional<nlohmann::json>& body);
