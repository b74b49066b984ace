/*
 * Posts a JSON array of statements to a learning-record store in batches and reports how many were
 * accepted. SendStatements first has ParseUrl split the endpoint into the origin for the HTTP
 * client and the request path, and returns before using the network if the address or the input is
 * unfit. Batches then go out in order through one client, and the first transport failure or
 * non-2xx answer ends the run. The texts of those two failures pass through Scrubbed on their way
 * to the caller.
 */
#include "tools/class/lrs_sender.h"

#include <httplib.h>

#include <algorithm>
#include <optional>

namespace {

struct Target {
  std::string origin;  // "https://host:port", as httplib's client takes it
  std::string path;    // of the statements resource
};

// The endpoint's parts, or why it is not one this server sends to. Credentials in the address
// itself are refused rather than sent, so that none ever sits in a URL.
std::optional<Target> ParseUrl(const LrsEndpoint& endpoint, std::string& why) {
  const std::string& url = endpoint.url;
  const auto schemeEnd = url.find("://");
  const std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
  if (scheme != "https" && !(scheme == "http" && endpoint.allowHttp)) {
    why = "адрес хранилища должен начинаться с https://";
    return std::nullopt;
  }
  // An address without "://" left the scheme empty and was refused above, so schemeEnd is a real
  // position here.
  const std::size_t hostStart = schemeEnd + 3;
  // With no slash after the host, find gives npos and min turns it into the end of the string.
  const std::size_t pathStart = std::min(url.find('/', hostStart), url.size());
  const std::string authority = url.substr(hostStart, pathStart - hostStart);
  if (authority.empty() || authority.find('@') != std::string::npos ||
      url.find_first_of("?# \t\r\n") != std::string::npos) {
    why = "адрес хранилища не годится: нужен вид https://хост[:порт]/путь/";
    return std::nullopt;
  }
  // The resource name is added unless the path already ends with it: "/xapi" and "/xapi/" both
  // become "/xapi/statements", which itself stays as it is.
  std::string path = pathStart < url.size() ? url.substr(pathStart) : "/";
  const std::string resource = "statements";
  if (path.size() < resource.size() ||
      path.compare(path.size() - resource.size(), resource.size(), resource) != 0) {
    if (path.back() != '/') path += '/';
    path += resource;
  }
  return Target{scheme + "://" + authority, path};
}

std::string Transport(httplib::Error error) {
  switch (error) {
    case httplib::Error::SSLServerVerification:
      return "сертификат хранилища не прошёл проверку";
    case httplib::Error::SSLLoadingCerts:
      return "не удалось прочитать сертификаты для проверки хранилища";
    case httplib::Error::SSLConnection:
      return "не удалось установить защищённое соединение с хранилищем";
    case httplib::Error::Connection:
      return "хранилище недоступно";
    case httplib::Error::ConnectionTimeout:
      return "хранилище не ответило на соединение вовремя";
    case httplib::Error::Read:
    case httplib::Error::Write:
      return "связь с хранилищем прервалась (или оно не ответило вовремя)";
    default:
      return "ошибка связи с хранилищем: " + httplib::to_string(error);
  }
}

// The last guard: whatever went into the message, neither credential comes out of it.
std::string Scrubbed(std::string text, const LrsEndpoint& endpoint) {
  // The secret goes first: were the key a part of it, replacing the key would break the secret up
  // and leave the rest unmatched.
  for (const std::string* secret : {&endpoint.secret, &endpoint.key}) {
    if (secret->empty()) continue;
    // The search resumes past the three asterisks just written, so a credential made of asterisks
    // cannot loop forever.
    for (std::size_t at = text.find(*secret); at != std::string::npos;
         at = text.find(*secret, at + 3))
      text.replace(at, secret->size(), "***");
  }
  return text;
}

}  // namespace

LrsSendResult SendStatements(const LrsEndpoint& endpoint, const nlohmann::json& statements,
                             std::size_t batch) {
  LrsSendResult result;
  std::string why;
  const std::optional<Target> target = ParseUrl(endpoint, why);
  if (!target) {
    result.error = why;
    return result;
  }
  if (!statements.is_array()) {
    result.error = "нечего отправлять: не список утверждений";
    return result;
  }
  httplib::Client client(target->origin);
  client.set_connection_timeout(endpoint.connectSeconds);
  client.set_read_timeout(endpoint.readSeconds);
  client.set_write_timeout(endpoint.readSeconds);
  client.set_follow_location(false);  // a redirect would carry the credentials elsewhere
  client.set_basic_auth(endpoint.key, endpoint.secret);
  client.enable_server_certificate_verification(true);
  if (!endpoint.caFile.empty()) client.set_ca_cert_path(endpoint.caFile);
  const httplib::Headers headers = {{"X-Experience-API-Version", "1.0.3"}};
  // A batch of 0 would keep the loop below from advancing.
  batch = std::max<std::size_t>(batch, 1);
  // With a batch of 50, 120 statements go as 0-49, 50-99 and 100-119; an empty array posts nothing
  // and returns without an error.
  for (std::size_t from = 0; from < statements.size(); from += batch) {
    const std::size_t to = std::min(statements.size(), from + batch);
    nlohmann::json part = nlohmann::json::array();
    for (std::size_t i = from; i < to; ++i) part.push_back(statements[i]);
    const httplib::Result response =
        client.Post(target->path, headers, part.dump(), "application/json");
    if (!response) {
      result.error = Scrubbed(Transport(response.error()), endpoint);
      return result;
    }
    // Redirects are not followed, so a 3xx answer counts as a failure here too.
    if (response->status < 200 || response->status > 299) {
      std::string text = "хранилище ответило " + std::to_string(response->status);
      if (response->status == 401 || response->status == 403)
        text += ": ключ или секрет не приняты";
      else if (response->status == 409)
        text += ": оно уже хранит другие утверждения с теми же номерами";
      result.error = Scrubbed(text, endpoint);
      return result;
    }
    // Set after the batch is accepted, so a failure in the third of three batches of 50 leaves 100
    // here.
    result.sent = to;
  }
  return result;
}
