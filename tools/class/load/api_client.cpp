/*
 * Makes HTTP clients with fixed timeouts and sends single JSON requests through them. Send folds a
 * failed connection and an HTTP reply into one ApiReply, so a caller looks at status before it
 * uses the body.
 */
#include "tools/class/load/api_client.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using nlohmann::json;

std::unique_ptr<httplib::Client> MakeClient(const std::string& url,
                                            const std::string& sourceAddress, bool keepAlive) {
  auto client = std::make_unique<httplib::Client>(url);
  client->set_keep_alive(keepAlive);
  client->set_tcp_nodelay(true);
  client->set_connection_timeout(10);
  client->set_read_timeout(30);
  client->set_write_timeout(10);
  if (!sourceAddress.empty()) client->set_interface(sourceAddress);
  // A port is picked at connect() rather than bind(), so that the many short connections from
  // one source address share its ports as the whole address tuple allows.
  client->set_socket_options([](socket_t sock) {
    // This callback replaces cpp-httplib's default one, so address reuse has to be set here.
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
#ifdef IP_BIND_ADDRESS_NO_PORT
    setsockopt(sock, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof(yes));
#endif
  });
  return client;
}

std::string LoopbackSource(std::size_t index) {
  return "127.0.0." + std::to_string(2 + index % 253);
}

ApiReply Send(httplib::Client& client, const std::string& method, const std::string& path,
              const std::string& bearer, const std::optional<json>& body) {
  httplib::Headers headers;
  if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
  const std::string text = body ? body->dump() : std::string();
  // A method other than GET and POST goes out as DELETE, and the body is sent with POST alone.
  httplib::Result result = method == "GET" ? client.Get(path.c_str(), headers)
                           : method == "POST"
                               ? client.Post(path.c_str(), headers, text, "application/json")
                               : client.Delete(path.c_str(), headers);
  ApiReply reply;
  if (!result) {
    reply.error = httplib::to_string(result.error());
    return reply;
  }
  reply.status = result->status;
  // The false turns parse exceptions off: a body that is not JSON comes back discarded and is
  // stored as null.
  reply.body = json::parse(result->body, nullptr, false);
  if (reply.body.is_discarded()) reply.body = nullptr;
  if (result->has_header("Retry-After")) {
    reply.retryAfter = std::atoi(result->get_header_value("Retry-After").c_str());
  }
  return reply;
}
