#pragma once

// Owning holders for GLib objects, errors and strings, so that no early return leaks a reference.
#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace wordlark::gtk {

// Holds one reference to a GObject (or a subtype) and drops it when destroyed.
template <class T> class GObjectRef {
  public:
    GObjectRef() = default;
    // Takes over a reference the caller owns (a "transfer full" return value).
    static GObjectRef adopt(T* object) {
        GObjectRef ref;
        ref.m_object = object;
        return ref;
    }
    // Adds a reference of its own to an object the caller does not own.
    static GObjectRef share(T* object) {
        if (object)
            g_object_ref(object);
        return adopt(object);
    }
    GObjectRef(const GObjectRef& other) : m_object(other.m_object) {
        if (m_object)
            g_object_ref(m_object);
    }
    GObjectRef(GObjectRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    GObjectRef& operator=(GObjectRef other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~GObjectRef() {
        if (m_object)
            g_object_unref(m_object);
    }

    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

  private:
    T* m_object = nullptr;
};

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GCharFree {
    void operator()(gchar* text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<gchar, GCharFree>;

inline std::string error_text(const GError* error, const std::string& fallback) {
    return error && error->message ? std::string(error->message) : fallback;
}

} // namespace wordlark::gtk
