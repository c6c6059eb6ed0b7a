#include <libsecret/secret.h>

#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {

// The Secret Service through libsecret's simple password calls. Each secret is one item of a schema named
// after the bundle identifier, told apart by the attribute "key". The synchronous calls run their own
// main context, so they are safe from any thread.
class SecretServiceCredentials : public Credentials {
  public:
    explicit SecretServiceCredentials(const std::string& identifier) : m_name(identifier) {
        m_schema.name = m_name.c_str();
        m_schema.flags = SECRET_SCHEMA_NONE;
        m_schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        m_schema.attributes[1] = {nullptr, SecretSchemaAttributeType(0)};
    }

    bool available() override {
        GError* error = nullptr;
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        if (error)
            g_error_free(error);
        if (!service)
            return false;
        g_object_unref(service);
        return true;
    }

    Result<std::optional<std::string>> read_secret(const std::string& name) override {
        GError* error = nullptr;
        gchar* value = secret_password_lookup_sync(&m_schema, nullptr, &error, "key", name.c_str(), nullptr);
        if (error)
            return failure(error);
        if (!value)
            return std::optional<std::string>{};
        std::optional<std::string> secret(value);
        secret_password_free(value);
        return secret;
    }

    Result<void> store_secret(const std::string& name, const std::string& value) override {
        GError* error = nullptr;
        std::string label = m_name + " " + name;
        secret_password_store_sync(&m_schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                   nullptr, &error, "key", name.c_str(), nullptr);
        if (error)
            return failure(error);
        return {};
    }

  private:
    static Error failure(GError* error) {
        std::string message = error->message ? error->message : "the Secret Service failed";
        g_error_free(error);
        return make_error(message);
    }

    std::string m_name;
    SecretSchema m_schema{};
};

} // namespace

std::shared_ptr<Credentials> make_secret_service_credentials(const std::string& identifier) {
    return std::make_shared<SecretServiceCredentials>(identifier);
}

} // namespace wordlark
