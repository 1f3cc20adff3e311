#include "CloudTestSupport.h"

namespace {
class Missing : public CloudBackend {
  public:
    std::unique_ptr<cloud::Client> connect() override { return nullptr; }
    std::string unavailable() override { return "server backend not built yet"; }
};
}  // namespace

std::unique_ptr<CloudBackend> makeServerBackend(const std::string&) {
    return std::make_unique<Missing>();
}
