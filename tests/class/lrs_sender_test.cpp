/*
 * Sends statements to a small HTTP or HTTPS store running inside the test and checks what arrives
 * and what the sender reports. The fixture makes a certificate, starts the store with it and
 * builds an endpoint that trusts it; each test then changes one thing, such as the secret, the CA
 * file or the address. The store keeps only batches that pass its checks, so an empty list shows
 * that nothing was accepted.
 */
#include "tools/class/lrs_sender.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

using nlohmann::json;

namespace {

constexpr const char* kKey = "lrs-key-4242";
constexpr const char* kSecret = "s3cr3t-Пароль-9f1";

// A learning-record store on a local port: it takes POST /xapi/statements with the right Basic
// auth and version header, and keeps each batch it took.
template <typename Server>
class FakeStore {
 public:
  // The arguments go straight to the server: none for plain HTTP, the certificate and key paths
  // for HTTPS.
  template <typename... Args>
  explicit FakeStore(Args&&... args) : server_(std::forward<Args>(args)...) {
    server_.Post("/xapi/statements", [this](const httplib::Request& request,
                                            httplib::Response& response) {
      const std::string expected = httplib::make_basic_authentication_header(kKey, kSecret).second;
      if (request.get_header_value("Authorization") != expected) {
        response.status = 401;
        // The refusal repeats the credentials it was sent, so that a sender copying the reply into
        // its error would be caught.
        response.set_content("{\"error\":\"" + request.get_header_value("Authorization") + "\"}",
                             "application/json");
        return;
      }
      if (request.get_header_value("X-Experience-API-Version") != "1.0.3" ||
          request.get_header_value("Content-Type") != "application/json") {
        response.status = 400;
        return;
      }
      const json batch = json::parse(request.body);
      json ids = json::array();
      for (const json& s : batch) ids.push_back(s["id"]);
      // The handler runs on the server's threads while the test reads from its own, so both sides
      // take the lock.
      std::lock_guard lock(mutex_);
      batches_.push_back(batch);
      response.set_content(ids.dump(), "application/json");
    });
    // Binding happens before the thread starts, so the port the system picked is known when the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0) << "no local port for the store";
    // Without a port no thread is started, which is why the destructor asks whether it can be
    // joined.
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeStore() {
    // Stopping makes the listening call return; a join without it would wait for good.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::vector<json> batches() {
    // Hands out a copy, so the caller can go on reading after the lock is released.
    std::lock_guard lock(mutex_);
    return batches_;
  }

 private:
  Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<json> batches_;
};

// A self-signed certificate for 127.0.0.1, made by the openssl program.
struct Certificate {
  // Declared first because the two paths below are built from it, and members are initialised in
  // this order.
  TempFolder folder;
  std::string cert = folder.File("cert.pem"), key = folder.File("key.pem");
  Certificate() {
    // Needs openssl on the path. The key is left without a passphrase so the server can load it
    // unattended, and the address is listed as an alternative name for the client to match.
    const ProcessRun run = RunProcess(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        ShellQuoted(key) + " -out " + ShellQuoted(cert));
    EXPECT_EQ(run.status, 0) << run.errors;
  }
};

json Statements(int count) {
  json out = json::array();
  for (int i = 0; i < count; ++i) out.push_back({{"id", "statement-" + std::to_string(i)}});
  return out;
}

class LrsSender : public ::testing::Test {
 protected:
  // Must come before the store, which takes the finished files when it is constructed.
  Certificate certificate;
  FakeStore<httplib::SSLServer> store{certificate.cert.c_str(), certificate.key.c_str()};
  LrsEndpoint Endpoint() const {
    LrsEndpoint endpoint;
    endpoint.url = "https://127.0.0.1:" + std::to_string(store.port()) + "/xapi/";
    endpoint.key = kKey;
    endpoint.secret = kSecret;
    // A self-signed certificate is its own authority, so it serves as the CA file.
    endpoint.caFile = certificate.cert;
    return endpoint;
  }
};

TEST_F(LrsSender, SendsEveryStatementInBatchesWithAuthAndVersion) {
  const LrsSendResult result = SendStatements(Endpoint(), Statements(120));
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.sent, 120u);
  const std::vector<json> batches = store.batches();
  // 120 statements at 50 to a batch make 50, 50 and 20.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].size(), 50u);
  EXPECT_EQ(batches[2].size(), 20u);
  EXPECT_EQ(batches[2].back()["id"], "statement-119");
}

TEST_F(LrsSender, AWrongSecretNamesTheStatusAndNeverACredential) {
  LrsEndpoint endpoint = Endpoint();
  // The wrong secret contains the right one, so the search for kSecret below finds either in the
  // error.
  endpoint.secret = std::string(kSecret) + "-old";
  const LrsSendResult result = SendStatements(endpoint, Statements(3));
  EXPECT_EQ(result.sent, 0u);
  EXPECT_NE(result.error.find("401"), std::string::npos) << result.error;
  EXPECT_EQ(result.error.find(kKey), std::string::npos) << result.error;
  EXPECT_EQ(result.error.find(kSecret), std::string::npos) << result.error;
  // Catches the encoded header too, which shows neither the key nor the secret in clear.
  EXPECT_EQ(result.error.find("Basic"), std::string::npos) << result.error;
  EXPECT_TRUE(store.batches().empty());
}

TEST_F(LrsSender, ACertificateNobodyVouchesForIsRefused) {
  LrsEndpoint endpoint = Endpoint();
  endpoint.caFile.clear();  // the system's CAs do not know the test's own certificate
  const LrsSendResult result = SendStatements(endpoint, Statements(3));
  EXPECT_EQ(result.sent, 0u);
  EXPECT_NE(result.error.find("сертификат"), std::string::npos) << result.error;
  EXPECT_TRUE(store.batches().empty());
}

TEST_F(LrsSender, RefusesAddressesItWillNotSendTo) {
  const std::string port = std::to_string(store.port());
  // In turn: plain HTTP, another scheme, no scheme, credentials in the address, a query, and no
  // host. The endpoint is otherwise valid, so the address alone has to cause the refusal.
  for (const std::string& url : std::vector<std::string>{
           "http://127.0.0.1:" + port + "/xapi/", std::string("ftp://127.0.0.1/"),
           "127.0.0.1:" + port,
           "https://" + std::string(kKey) + ":" + kSecret + "@127.0.0.1:" + port + "/xapi/",
           "https://127.0.0.1:" + port + "/xapi/?token=" + kSecret,
           std::string("https:///xapi/")}) {
    LrsEndpoint endpoint = Endpoint();
    endpoint.url = url;
    const LrsSendResult result = SendStatements(endpoint, Statements(1));
    EXPECT_EQ(result.sent, 0u) << url;
    EXPECT_NE(result.error, "") << url;
    EXPECT_EQ(result.error.find(kSecret), std::string::npos) << url;
  }
  EXPECT_TRUE(store.batches().empty());
}

TEST(LrsSenderPlain, PlainHttpOnlyWhenTheCallerAllowsIt) {
  FakeStore<httplib::Server> plain;
  LrsEndpoint endpoint;
  // No slash at the end here, unlike the fixture's address; both must lead to /xapi/statements.
  endpoint.url = "http://127.0.0.1:" + std::to_string(plain.port()) + "/xapi";
  endpoint.key = kKey;
  endpoint.secret = kSecret;
  EXPECT_EQ(SendStatements(endpoint, Statements(2)).sent, 0u);
  endpoint.allowHttp = true;
  const LrsSendResult result = SendStatements(endpoint, Statements(2));
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.sent, 2u);
  // One batch from two calls shows that the first, refused call sent nothing the store took.
  EXPECT_EQ(plain.batches().size(), 1u);
}

}  // namespace
