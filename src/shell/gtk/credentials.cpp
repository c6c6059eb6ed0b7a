#include <libsecret/secret.h>

#include <atomic>

#include "shell/gtk/facilities.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark {

namespace {

// The Secret Service through libsecret. Each secret is one item of a schema named after the bundle
// identifier, told apart by the attribute "key". The synchronous calls run their own main context, so they
// are safe from any thread; all of them share one cancellable, so that giving up ends a prompt that
// nobody answers.
//
// Each call opens a service connection of its own rather than libsecret's shared one, whose session
// belongs to the service that was on the bus first: a service that was replaced would refuse it for the
// rest of the run. libsecret takes a declined unlock prompt for "nothing stored" and goes on asking with
// the next call, so the default collection is unlocked here first, and a declined prompt is an error.
class SecretServiceCredentials : public Credentials {
  public:
    explicit SecretServiceCredentials(const std::string& identifier)
        : m_name(identifier), m_cancellable(gtk::GObjectRef<GCancellable>::adopt(g_cancellable_new())) {
        m_schema.name = m_name.c_str();
        m_schema.flags = SECRET_SCHEMA_NONE;
        m_schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        m_schema.attributes[1] = {nullptr, SecretSchemaAttributeType(0)};
    }
    bool available() override { return open_service().ok(); }

    Result<std::optional<std::string>> read_secret(const std::string& name) override {
        auto service = unlocked_service();
        if (!service)
            return service.error();
        GError* error = nullptr;
        auto attributes = attributes_for(name);
        SecretValue* value = secret_service_lookup_sync(service->get(), &m_schema, attributes.get(),
                                                        m_cancellable.get(), &error);
        if (error)
            return failure(error);
        if (!value)
            return std::optional<std::string>{};
        std::optional<std::string> secret(secret_value_get_text(value) ? secret_value_get_text(value) : "");
        secret_value_unref(value);
        return secret;
    }

    Result<void> store_secret(const std::string& name, const std::string& value) override {
        auto service = unlocked_service();
        if (!service)
            return service.error();
        GError* error = nullptr;
        std::string label = m_name + " " + name;
        auto attributes = attributes_for(name);
        SecretValue* secret = secret_value_new(value.c_str(), -1, "text/plain");
        secret_service_store_sync(service->get(), &m_schema, attributes.get(), SECRET_COLLECTION_DEFAULT,
                                  label.c_str(), secret, m_cancellable.get(), &error);
        secret_value_unref(secret);
        if (error)
            return failure(error);
        return {};
    }

    void give_up() override {
        m_declined = true;
        g_cancellable_cancel(m_cancellable.get());
    }

    bool declined() const override { return m_declined; }

  private:
    using Service = gtk::GObjectRef<SecretService>;

    struct HashTableHolder {
        GHashTable* table;
        ~HashTableHolder() { g_hash_table_unref(table); }
        GHashTable* get() const { return table; }
    };

    HashTableHolder attributes_for(const std::string& name) {
        GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
        g_hash_table_insert(table, const_cast<char*>("key"), g_strdup(name.c_str()));
        return {table};
    }

    Result<Service> open_service() {
        GError* error = nullptr;
        auto service = Service::adopt(secret_service_open_sync(
            SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, m_cancellable.get(), &error));
        if (!service.get())
            return failure(error);
        return service;
    }

    // A missing default collection is left to libsecret, which makes one when a secret is stored.
    Result<Service> unlocked_service() {
        if (m_declined)
            return make_error("the keyring was declined earlier in this run");
        auto service = open_service();
        if (!service)
            return service.error();
        GError* error = nullptr;
        auto collection = gtk::GObjectRef<SecretCollection>::adopt(secret_collection_for_alias_sync(
            service->get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, m_cancellable.get(), &error));
        if (error)
            return failure(error);
        if (!collection.get() || !secret_collection_get_locked(collection.get()))
            return service;
        GList objects = {collection.get(), nullptr, nullptr};
        GList* unlocked = nullptr;
        gint count =
            secret_service_unlock_sync(service->get(), &objects, m_cancellable.get(), &unlocked, &error);
        g_list_free_full(unlocked, g_object_unref);
        if (error)
            return failure(error);
        if (count < 1) {
            m_declined = true;
            return make_error("the keyring stayed locked");
        }
        return service;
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
    std::atomic<bool> m_declined = false;
};

} // namespace

std::shared_ptr<Credentials> make_secret_service_credentials(const std::string& identifier) {
    return std::make_shared<SecretServiceCredentials>(identifier);
}

} // namespace wordlark
