#include <libsecret/secret.h>

#include "shell/gtk/facilities.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark {

namespace {

// The Secret Service through libsecret. Each secret is one item of a schema named after the bundle
// identifier, told apart by the attribute "key". The synchronous calls run their own main context, so they
// are safe from any thread; all of them share one cancellable, so that giving up ends a prompt that
// nobody answers.
//
// libsecret's password calls take a declined unlock prompt for "nothing stored" and go on asking with the
// next call, so the default collection is unlocked here first, and a declined prompt is an error.
class SecretServiceCredentials : public Credentials {
  public:
    explicit SecretServiceCredentials(const std::string& identifier)
        : m_name(identifier), m_cancellable(gtk::GObjectRef<GCancellable>::adopt(g_cancellable_new())) {
        m_schema.name = m_name.c_str();
        m_schema.flags = SECRET_SCHEMA_NONE;
        m_schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        m_schema.attributes[1] = {nullptr, SecretSchemaAttributeType(0)};
    }
    bool available() override {
        GError* error = nullptr;
        SecretService* service =
            secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, m_cancellable.get(), &error);
        if (error)
            g_error_free(error);
        if (!service)
            return false;
        g_object_unref(service);
        return true;
    }

    Result<std::optional<std::string>> read_secret(const std::string& name) override {
        if (auto unlocked = unlock_default_collection(); !unlocked)
            return unlocked.error();
        GError* error = nullptr;
        gchar* value =
            secret_password_lookup_sync(&m_schema, m_cancellable.get(), &error, "key", name.c_str(), nullptr);
        if (error)
            return failure(error);
        if (!value)
            return std::optional<std::string>{};
        std::optional<std::string> secret(value);
        secret_password_free(value);
        return secret;
    }

    Result<void> store_secret(const std::string& name, const std::string& value) override {
        if (auto unlocked = unlock_default_collection(); !unlocked)
            return unlocked.error();
        GError* error = nullptr;
        std::string label = m_name + " " + name;
        secret_password_store_sync(&m_schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                   m_cancellable.get(), &error, "key", name.c_str(), nullptr);
        if (error)
            return failure(error);
        return {};
    }

    void give_up() override { g_cancellable_cancel(m_cancellable.get()); }

  private:
    // A missing default collection is left to libsecret, which makes one when a secret is stored.
    Result<void> unlock_default_collection() {
        GError* error = nullptr;
        auto service = gtk::GObjectRef<SecretService>::adopt(
            secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, m_cancellable.get(), &error));
        if (!service.get())
            return failure(error);
        auto collection = gtk::GObjectRef<SecretCollection>::adopt(secret_collection_for_alias_sync(
            service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, m_cancellable.get(), &error));
        if (error)
            return failure(error);
        if (!collection.get() || !secret_collection_get_locked(collection.get()))
            return {};
        GList objects = {collection.get(), nullptr, nullptr};
        GList* unlocked = nullptr;
        gint count =
            secret_service_unlock_sync(service.get(), &objects, m_cancellable.get(), &unlocked, &error);
        g_list_free_full(unlocked, g_object_unref);
        if (error)
            return failure(error);
        if (count < 1)
            return make_error("the keyring stayed locked");
        return {};
    }

    static Error failure(GError* error) {
        std::string message = error && error->message ? error->message : "the Secret Service failed";
        if (error)
            g_error_free(error);
        return make_error(message);
    }

    std::string m_name;
    SecretSchema m_schema{};
    gtk::GObjectRef<GCancellable> m_cancellable;
};

} // namespace

std::shared_ptr<Credentials> make_secret_service_credentials(const std::string& identifier) {
    return std::make_shared<SecretServiceCredentials>(identifier);
}

} // namespace wordlark
