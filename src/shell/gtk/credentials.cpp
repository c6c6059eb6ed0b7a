#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingCredentials : public Credentials {
  public:
    bool available() override { return false; }
    Result<std::optional<std::string>> read_secret(const std::string&) override {
        return make_error("the credential store is not built yet");
    }
    Result<void> store_secret(const std::string&, const std::string&) override {
        return make_error("the credential store is not built yet");
    }
};
} // namespace

std::shared_ptr<Credentials> make_secret_service_credentials(const std::string&) {
    return std::make_shared<PendingCredentials>();
}

} // namespace wordlark
