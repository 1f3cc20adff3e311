/*
 * Runs the cloud database inside the test process, on SQLite in a scratch folder. Clients from
 * connect() share one Database, so a test can let several of them meet on the same data.
 * signedInClient takes any CloudBackend and goes through register, login and signIn in that order,
 * since signIn needs the token from login.
 */
#include <filesystem>

#include "CloudTestSupport.h"
#include "cloud/Database.h"
#include "cloud/LocalClient.h"
#include "cloud/sqlite/SqliteStore.h"

namespace {

class EmbeddedBackend : public CloudBackend {
  public:
    EmbeddedBackend() {
        char tmpl[] = "/tmp/cloud-test-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        cloud::Database::Options o;
        o.identity.scryptN = 1 << 10;  // fast hashes for tests
        db_ = std::make_shared<cloud::Database>(
            std::make_shared<cloud::SqliteStore>(dir_ + "/cloud.db"), o);
    }
    ~EmbeddedBackend() override {
        // shutdown() is explicit because reset() drops just this reference; a client still holding
        // one would keep the object alive while its folder is deleted.
        db_->shutdown();
        db_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<cloud::Client> connect() override {
        return std::make_unique<cloud::LocalClient>(db_);
    }

  private:
    std::string dir_;
    std::shared_ptr<cloud::Database> db_;
};

}  // namespace

std::unique_ptr<CloudBackend> makeEmbeddedBackend() {
    return std::make_unique<EmbeddedBackend>();
}

std::unique_ptr<cloud::Client> signedInClient(CloudBackend& b, const std::string& name,
                                              std::string* uid) {
    auto c = b.connect();
    auto reg = await([&](cloud::Done d) { c->registerAccount(name, "secret-" + name, d); });
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(reg.ok()) << (reg.error ? reg.error->message : "");
    auto login = await([&](cloud::Done d) { c->login(name, "secret-" + name, d); });
    EXPECT_TRUE(login.ok()) << (login.error ? login.error->message : "");
    auto in = await([&](cloud::Done d) { c->signIn(login.value.value("accessToken", ""), d); });
    EXPECT_TRUE(in.ok()) << (in.error ? in.error->message : "");
    if (uid) *uid = in.value.value("uid", "");
    return c;
}
