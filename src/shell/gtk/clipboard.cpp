#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {

using namespace std::chrono_literals;

// How long a read waits for the clipboard's owner, which is another program and may never answer.
constexpr auto kReadDeadline = 500ms;
// All the conversions of one snapshot together.
constexpr auto kSnapshotDeadline = 1000ms;
// Owners that offer more than this are cut short; real programs stay well below it.
constexpr std::size_t kMaxSnapshotTargets = 64;

// Targets that describe the selection or act on it rather than hold its contents.
bool is_meta_target(std::string_view name) {
    static const std::set<std::string_view> meta = {
        "TARGETS",          "MULTIPLE", "TIMESTAMP",     "SAVE_TARGETS", "DELETE", "INSERT_PROPERTY",
        "INSERT_SELECTION", "LENGTH",   "CLIENT_WINDOW", "HOST_NAME",    "USER",   "PROCESS"};
    return meta.count(name) > 0;
}

bool is_plain_text_target(std::string_view name) {
    return name == "UTF8_STRING" || name == "STRING" || name == "TEXT" || name == "COMPOUND_TEXT" ||
           name == "text/plain" || name.starts_with("text/plain;");
}

std::string atom_name(GdkAtom atom) {
    gchar* name = gdk_atom_name(atom);
    std::string out = name ? name : "";
    g_free(name);
    return out;
}

// How often other programs have asked for what this program put on a clipboard.
class ReadCounter {
  public:
    void count() {
        std::lock_guard lock(m_mutex);
        ++m_reads;
        m_changed.notify_all();
    }
    std::uint64_t reads() {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }
    bool wait_beyond(std::uint64_t reads, std::chrono::milliseconds deadline) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, deadline, [&] { return m_reads > reads; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_reads = 0;
};

// What the clipboard serves while this program owns it: every form as bytes, handed out by target.
struct OwnedContents {
    std::vector<ClipboardFormat> formats;
    std::optional<std::string> text; // served through GTK's text conversion for the text targets
    std::shared_ptr<ReadCounter> reads;
};

void serve_contents(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
    auto* contents = static_cast<OwnedContents*>(data);
    if (contents->reads)
        contents->reads->count();
    if (info == G_MAXUINT) {
        if (contents->text)
            gtk_selection_data_set_text(selection, contents->text->data(),
                                        static_cast<gint>(contents->text->size()));
        return;
    }
    if (info >= contents->formats.size())
        return;
    const auto& format = contents->formats[info];
    gtk_selection_data_set(selection, gdk_atom_intern(format.type.c_str(), FALSE), format.format,
                           reinterpret_cast<const guchar*>(format.data.data()),
                           static_cast<gint>(format.data.size()));
}

void drop_contents(GtkClipboard*, gpointer data) { delete static_cast<OwnedContents*>(data); }

// Takes the clipboard with these contents. Main thread only.
Result<void> own_clipboard(GtkClipboard* clipboard, std::unique_ptr<OwnedContents> contents,
                           bool with_text_targets) {
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (std::size_t i = 0; i < contents->formats.size(); ++i)
        gtk_target_list_add(list, gdk_atom_intern(contents->formats[i].target.c_str(), FALSE), 0,
                            static_cast<guint>(i));
    if (with_text_targets)
        gtk_target_list_add_text_targets(list, G_MAXUINT);
    gint count = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    OwnedContents* raw = contents.release();
    gboolean owned = gtk_clipboard_set_with_data(clipboard, table, static_cast<guint>(count), serve_contents,
                                                 drop_contents, raw);
    gtk_target_table_free(table, count);
    if (!owned) {
        delete raw;
        return make_error("the clipboard could not be taken");
    }
    return {};
}

// One snapshot in progress on the main thread: the targets, then their contents one after another.
struct SnapshotJob {
    GtkClipboard* clipboard = nullptr;
    std::promise<Result<ClipboardSnapshot>> done;
    std::atomic<bool> abandoned{false};
    std::vector<std::string> targets;
    std::size_t next = 0;
    ClipboardSnapshot snapshot;
    bool finished = false;

    void finish(Result<ClipboardSnapshot> result) {
        if (finished)
            return;
        finished = true;
        done.set_value(std::move(result));
    }
};

void request_next_format(std::shared_ptr<SnapshotJob> job);

void on_format_received(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
    std::unique_ptr<std::shared_ptr<SnapshotJob>> holder(static_cast<std::shared_ptr<SnapshotJob>*>(data));
    auto job = *holder;
    const std::string& target = job->targets[job->next - 1];
    gint length = selection ? gtk_selection_data_get_length(selection) : -1;
    if (length >= 0) {
        const guchar* bytes = gtk_selection_data_get_data(selection);
        job->snapshot.formats.push_back(ClipboardFormat{
            target, atom_name(gtk_selection_data_get_data_type(selection)),
            gtk_selection_data_get_format(selection),
            std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length))});
    }
    request_next_format(std::move(job));
}

void request_next_format(std::shared_ptr<SnapshotJob> job) {
    if (job->abandoned)
        return;
    if (job->next >= job->targets.size()) {
        if (job->snapshot.formats.empty())
            job->finish(make_error("the clipboard owner gave none of its formats"));
        else
            job->finish(std::move(job->snapshot));
        return;
    }
    GdkAtom target = gdk_atom_intern(job->targets[job->next++].c_str(), FALSE);
    GtkClipboard* clipboard = job->clipboard;
    gtk_clipboard_request_contents(clipboard, target, on_format_received,
                                   new std::shared_ptr<SnapshotJob>(std::move(job)));
}

void on_targets_received(GtkClipboard*, GdkAtom* atoms, gint count, gpointer data) {
    std::unique_ptr<std::shared_ptr<SnapshotJob>> holder(static_cast<std::shared_ptr<SnapshotJob>*>(data));
    auto job = *holder;
    bool plain_text_only = true;
    for (gint i = 0; atoms && i < count; ++i) {
        std::string name = atom_name(atoms[i]);
        if (is_meta_target(name))
            continue;
        if (!is_plain_text_target(name))
            plain_text_only = false;
        if (job->targets.size() < kMaxSnapshotTargets)
            job->targets.push_back(std::move(name));
    }
    if (plain_text_only) {
        job->finish(ClipboardSnapshot{});
        return;
    }
    job->snapshot.plain_text_only = false;
    request_next_format(std::move(job));
}

class GtkClipboardFacility : public Clipboard {
  public:
    GtkClipboardFacility(std::shared_ptr<MainThread> main, GdkAtom selection)
        : m_main(std::move(main)), m_selection(selection) {}

    Result<std::string> clipboard_read_text() override {
        if (m_main->is_main_thread())
            return make_error("the clipboard cannot be read on the main thread");
        using Request = std::promise<std::optional<std::string>>;
        auto request = std::make_shared<Request>();
        auto answer = request->get_future();
        m_main->post([this, request] {
            gtk_clipboard_request_text(
                gtk(),
                [](GtkClipboard*, const gchar* text, gpointer data) {
                    std::unique_ptr<std::shared_ptr<Request>> holder(
                        static_cast<std::shared_ptr<Request>*>(data));
                    (*holder)->set_value(text ? std::optional<std::string>(text) : std::nullopt);
                },
                new std::shared_ptr<Request>(request));
        });
        if (answer.wait_for(kReadDeadline) != std::future_status::ready)
            return make_error("the clipboard's owner did not answer");
        auto text = answer.get();
        if (!text)
            return make_error("the clipboard holds no text");
        return std::move(*text);
    }

    Result<void> clipboard_write_text(const std::string& text) override {
        auto contents = std::make_unique<OwnedContents>();
        contents->text = text;
        return own(std::move(contents), true);
    }

    Result<void> clipboard_write_html(const std::string& html, const std::string& alt_text) override {
        auto contents = std::make_unique<OwnedContents>();
        contents->formats.push_back(ClipboardFormat{"text/html", "text/html", 8, html});
        contents->text = alt_text;
        return own(std::move(contents), true);
    }

    Result<ClipboardSnapshot> clipboard_snapshot() override {
        if (m_main->is_main_thread())
            return make_error("the clipboard cannot be read on the main thread");
        auto job = std::make_shared<SnapshotJob>();
        auto done = job->done.get_future();
        m_main->post([this, job] {
            job->clipboard = gtk();
            gtk_clipboard_request_targets(job->clipboard, on_targets_received,
                                          new std::shared_ptr<SnapshotJob>(job));
        });
        if (done.wait_for(kSnapshotDeadline) != std::future_status::ready) {
            // What arrived in time is kept; the owner's late answers fall on the abandoned job.
            run_on_main(*m_main, [job] {
                job->abandoned = true;
                if (job->snapshot.formats.empty())
                    job->finish(make_error("the clipboard's owner did not answer"));
                else
                    job->finish(std::move(job->snapshot));
            });
        }
        return done.get();
    }

    Result<void> clipboard_restore(const ClipboardSnapshot& snapshot) override {
        auto contents = std::make_unique<OwnedContents>();
        contents->formats = snapshot.formats;
        return own(std::move(contents), false);
    }

    std::uint64_t clipboard_reads() override { return m_reads->reads(); }

    bool clipboard_wait_for_read(std::uint64_t reads, std::chrono::milliseconds deadline) override {
        return m_reads->wait_beyond(reads, deadline);
    }

    // A Wayland compositor offers the selections to the client with the keyboard focus alone.
    bool reads_without_focus() override { return !GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()); }

  private:
    GtkClipboard* gtk() const { return gtk_clipboard_get(m_selection); }

    Result<void> own(std::unique_ptr<OwnedContents> contents, bool with_text_targets) {
        contents->reads = m_reads;
        return run_on_main(*m_main, [&]() -> Result<void> {
            return own_clipboard(gtk(), std::move(contents), with_text_targets);
        });
    }

    std::shared_ptr<MainThread> m_main;
    GdkAtom m_selection;
    std::shared_ptr<ReadCounter> m_reads = std::make_shared<ReadCounter>();
};

} // namespace

std::shared_ptr<Clipboard> make_gtk_clipboard(std::shared_ptr<MainThread> main) {
    return std::make_shared<GtkClipboardFacility>(std::move(main), GDK_SELECTION_CLIPBOARD);
}

std::shared_ptr<Clipboard> make_gtk_primary_selection(std::shared_ptr<MainThread> main) {
    return std::make_shared<GtkClipboardFacility>(std::move(main), GDK_SELECTION_PRIMARY);
}

} // namespace wordlark
