/*
 * Gives tests a CloudBackend whose clients talk over WebSocket to a real server process. The
 * constructor picks the store, starts the server and records in why_ any reason it cannot be used.
 * Callers must look at unavailable() before connect(), because without a PostgreSQL cluster
 * server_ stays null and connect() dereferences it.
 */
#include <filesystem>

#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "cloud/net/WsClient.h"

namespace {

// A fresh tripeaks-cloud for each test, on SQLite in a scratch folder or on a
// new database of the test cluster.
class ServerBackend : public CloudBackend {
  public:
    explicit ServerBackend(const std::string& store) {
        std::string db;
        if (store == "postgres") {
            if (testPostgresUrl().empty()) {
                why_ =
                    "no PostgreSQL here: set TRIPEAKS_TEST_PG=postgresql://USER@HOST:PORT/postgres "
                    "(scripts/test.sh starts a throwaway cluster and sets it)";
                return;
            }
            db = createTestDatabase(pgName_);
        } else {
            char tmpl[] = "/tmp/cloud-server-XXXXXX";
            dir_ = ::mkdtemp(tmpl);
            db = "sqlite:" + dir_ + "/cloud.db";
        }
        server_ = std::make_unique<ServerProcess>(
            TRIPEAKS_CLOUD_BINARY, std::vector<std::string>{"--db", db, "--password-cost", "10"});
        if (!server_->running()) why_ = "tripeaks-cloud did not start: " + server_->errors();
    }
    ~ServerBackend() override {
        // The server goes first, so it no longer uses the folder or database removed next. An
        // empty dir_ or pgName_ means that store was not used.
        server_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        if (!pgName_.empty()) dropTestDatabase(pgName_);
    }
    std::unique_ptr<cloud::Client> connect() override {
        cloud::WsClient::Options o;
        // The URL holds the port the server reported, since none was asked for at the start.
        o.url = server_->url();
        return std::make_unique<cloud::WsClient>(o);
    }
    std::string unavailable() override { return why_; }

  private:
    std::string why_, dir_, pgName_;
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace

std::unique_ptr<CloudBackend> makeServerBackend(const std::string& store) {
    return std::make_unique<ServerBackend>(store);
}
