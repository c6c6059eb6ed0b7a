#pragma once

#include <functional>

#include <gtk/gtk.h>

namespace wordlark::gtk {

enum class CloseAnswer { Save, Discard, KeepOpen };

// Asks, in a dialog of `parent`, whether the edits a page has not saved are saved or dropped as its
// window closes, or whether the window stays. `answer` runs once, on the main thread; a dialog that goes
// away unanswered (its parent destroyed) keeps the window. Main thread only.
void ask_before_close(GtkWindow* parent, std::function<void(CloseAnswer)> answer);

} // namespace wordlark::gtk
