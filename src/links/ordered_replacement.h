#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "links/needle_search.h"
#include "links/stretches.h"

namespace wordlark {

// One replace-all pass: every occurrence of `needle` becomes `with`.
struct ReplacePass {
    std::string_view needle;
    std::string_view with;
};

// Every occurrence of each needle of a search in a text, grouped by needle, each group's starts in order.
class NeedleOccurrences {
  public:
    NeedleOccurrences(const NeedleSearch& search, std::string_view text, std::size_t needles);
    std::span<const std::size_t> of(std::size_t needle) const {
        return {m_starts.data() + m_group_start[needle], m_starts.data() + m_group_start[needle + 1]};
    }
    std::size_t size() const { return m_starts.size(); }

  private:
    std::vector<std::size_t> m_starts, m_group_start;
};

// The needles of a list of passes, each found in the input once for every copy made with them.
struct PassNeedles {
    PassNeedles(std::string_view text, const std::vector<ReplacePass>& passes);

    std::vector<std::string_view> needles; // each once, in the order of the first pass with it
    std::vector<std::size_t> of_pass, first_pass, last_pass;
    std::optional<NeedleSearch> search;
    std::optional<NeedleOccurrences> in_input;
};

// A piece of the input, [first, end), that pass `pass` replaced.
struct Replacement {
    std::size_t first, end, pass;
};

// The pieces that the passes replace when what a pass writes is never searched again (ReplacedCopy without
// `search_written`), in the order of the input. Only the input is searched, so nothing is kept per pass but
// its occurrences.
std::vector<Replacement> opaque_replacements(std::string_view text, const PassNeedles& passes);

// A copy of a text after a list of replace-all passes, each over the copy as the passes before it left it.
// A pass finds its needle from left to right without overlap and does not search what it writes itself.
// With `search_written`, later passes find their needles in what earlier ones wrote, and across its edges,
// as a pass over the whole copy would; without it, what a pass writes is never searched again. The text
// and the passes must outlive the copy, which points into them.
//
// The passes are not run over the whole copy one after another, which takes time proportional to the
// text times the passes. Every occurrence of every needle in the input is found once up front; a pass
// replaces those of its needle still intact, and each stretch a pass writes is searched, with enough of
// its surroundings, for the occurrences it brings about. So the time is linear in the text and the
// occurrences, plus, for each stretch written, its size and the longest needle's length on either side.
class ReplacedCopy {
  public:
    ReplacedCopy(std::string_view text, const std::vector<ReplacePass>& passes, bool search_written);
    // With the passes' needles already found in the same text.
    ReplacedCopy(std::string_view text, const std::vector<ReplacePass>& passes, bool search_written,
                 const PassNeedles& needles);
    ReplacedCopy(const ReplacedCopy&) = delete; // it may point into itself
    ReplacedCopy& operator=(const ReplacedCopy&) = delete;

    // Calls `kept` with each piece of the input that no pass replaced and `written` with each stretch that
    // passes wrote, in order.
    void visit(const std::function<void(std::string_view)>& kept,
               const std::function<void(std::string_view)>& written) const;
    std::string str() const;

  private:
    // A character of the copy: the input's character `t` (`stretch` 0), or character `o` of the stretch
    // that replaced the input from `t` on, as long as that stretch is live.
    struct Spot {
        std::size_t t = 0, o = 0;
        Stretches::Id stretch = 0;
        bool operator<(const Spot& other) const { return t != other.t ? t < other.t : o < other.o; }
        bool operator==(const Spot& other) const { return t == other.t && o == other.o; }
    };
    struct Occurrence {
        Spot start, after;
    };
    // Consecutive characters of a window onto the copy, from `start` on.
    struct Segment {
        std::size_t window_offset, size;
        Spot start;
        const char* bytes = nullptr; // where they are read from, while the window is built
    };

    void build(const std::vector<ReplacePass>& passes);
    void run_pass(std::size_t pass, const std::vector<ReplacePass>& passes);
    std::optional<Spot> after_match(Spot start, std::string_view needle) const;
    std::size_t replace(const Occurrence& occurrence, std::string_view with);
    void search_stretch(std::size_t first, std::size_t pass);
    // The `count` characters of the copy before the stretch `after`, and from input character `from` on.
    void read_before(Stretches::Id after, std::size_t count, std::string& window,
                     std::vector<Segment>& segments) const;
    void read_from(std::size_t from, std::size_t count, std::string& window,
                   std::vector<Segment>& segments) const;

    std::string_view m_text;
    bool m_search_written;
    Stretches m_stretches;
    std::optional<PassNeedles> m_own;
    const PassNeedles* m_passes = nullptr;
    // Per needle: where it may occur, in the input until its first pass, and in what passes wrote; checked
    // when used.
    std::vector<bool> m_input_taken;
    struct Candidate {
        Spot start;
        std::size_t next; // 1 + the index of the needle's candidate found before it, or 0
    };
    std::vector<Candidate> m_candidates;
    std::vector<std::size_t> m_last_candidate; // per needle, 1 + an index into m_candidates, or 0
    std::vector<Occurrence> m_found, m_chosen;
    std::vector<std::size_t> m_written;
    std::vector<Stretches::Id> m_replaced;
    std::string m_window;
    std::vector<Segment> m_segments;
};

} // namespace wordlark
