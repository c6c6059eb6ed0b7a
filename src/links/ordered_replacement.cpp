#include "links/ordered_replacement.h"

#include <algorithm>

#include "links/distinct_texts.h"

namespace wordlark {

NeedleOccurrences::NeedleOccurrences(const NeedleSearch& search, std::string_view text, std::size_t needles) {
    std::vector<std::pair<std::size_t, std::size_t>> found; // needle, start
    search.scan(text, 0, [&](std::size_t start, int needle) {
        found.push_back({std::size_t(needle), start});
    });
    // A counting sort keeps each group's starts in order.
    m_group_end.assign(needles + 1, 0);
    for (const auto& occurrence : found)
        ++m_group_end[occurrence.first + 1];
    for (std::size_t i = 1; i < m_group_end.size(); ++i)
        m_group_end[i] += m_group_end[i - 1];
    m_starts.resize(found.size());
    std::vector<std::size_t> fill(m_group_end.begin(), m_group_end.end() - 1);
    for (const auto& [needle, start] : found)
        m_starts[fill[needle]++] = start;
}

PassNeedles::PassNeedles(std::string_view text, const std::vector<std::string_view>& needle_of_pass) {
    DistinctTexts ids(needle_of_pass.size());
    of_pass.reserve(needle_of_pass.size());
    for (std::size_t pass = 0; pass < needle_of_pass.size(); ++pass) {
        auto [id, added] = ids.add(needle_of_pass[pass]);
        if (added) {
            first_pass.push_back(pass);
            last_pass.push_back(0);
        }
        of_pass.push_back(id);
        last_pass[id] = pass;
    }
    needles = ids.take_texts();
    search.emplace(needles);
    in_input.emplace(*search, text, needles.size());
}

namespace {

// A set of byte positions, one bit each, read and written a word at a time.
class ByteSet {
  public:
    explicit ByteSet(std::size_t size) : m_words((size + 63) / 64, 0) {}

    // Whether any of [first, end) is in the set, which must not be empty.
    bool any(std::size_t first, std::size_t end) const {
        bool found = false;
        each_word(first, end,
                  [&](std::size_t word, std::uint64_t mask) { found = found || (m_words[word] & mask); });
        return found;
    }
    void add(std::size_t first, std::size_t end) {
        each_word(first, end, [&](std::size_t word, std::uint64_t mask) { m_words[word] |= mask; });
    }

  private:
    template <typename Each> static void each_word(std::size_t first, std::size_t end, Each&& each) {
        constexpr std::uint64_t all = ~std::uint64_t{0};
        for (std::size_t word = first / 64; word * 64 < end; ++word) {
            std::uint64_t mask = all;
            if (word == first / 64)
                mask &= all << (first % 64);
            if ((word + 1) * 64 > end)
                mask &= all >> (64 - end % 64);
            each(word, mask);
        }
    }

    std::vector<std::uint64_t> m_words;
};

} // namespace

std::vector<Replacement> opaque_replacements(std::string_view text, const PassNeedles& passes) {
    // A needle's first pass replaces all it can; the passes after it with the same needle find none left.
    std::vector<Replacement> replaced;
    ByteSet covered(text.size());
    for (std::size_t needle = 0; needle < passes.needles.size(); ++needle) {
        std::size_t size = passes.needles[needle].size();
        if (size == 0)
            continue;
        // Leftmost first, without overlap, among the occurrences that no earlier pass touched.
        std::size_t after_chosen = 0;
        for (std::size_t start : passes.in_input->of(needle)) {
            if (start < after_chosen || covered.any(start, start + size))
                continue;
            covered.add(start, start + size);
            replaced.push_back({start, start + size, passes.first_pass[needle]});
            after_chosen = start + size;
        }
    }
    std::sort(replaced.begin(), replaced.end(),
              [](const Replacement& a, const Replacement& b) { return a.first < b.first; });
    return replaced;
}

namespace {

std::vector<std::string_view> needles_of(const std::vector<ReplacePass>& passes) {
    std::vector<std::string_view> needles;
    needles.reserve(passes.size());
    for (const auto& pass : passes)
        needles.push_back(pass.needle);
    return needles;
}

} // namespace

ReplacedCopy::ReplacedCopy(std::string_view text, const std::vector<ReplacePass>& passes, bool search_written)
    : m_text(text), m_search_written(search_written) {
    m_passes = &m_own.emplace(text, needles_of(passes));
    build(passes);
}

ReplacedCopy::ReplacedCopy(std::string_view text, const std::vector<ReplacePass>& passes, bool search_written,
                           const PassNeedles& needles)
    : m_text(text), m_search_written(search_written), m_passes(&needles) {
    build(passes);
}

void ReplacedCopy::build(const std::vector<ReplacePass>& passes) {
    if (!m_search_written) {
        for (const auto& piece : opaque_replacements(m_text, *m_passes))
            m_stretches.emplace_hint(m_stretches.end(), piece.first,
                                     Stretch{piece.end, passes[piece.pass].with, ++m_last_version});
        return;
    }
    m_input_taken.assign(m_passes->needles.size(), false);
    m_candidates.resize(m_passes->needles.size());
    for (std::size_t pass = 0; pass < passes.size(); ++pass)
        if (!passes[pass].needle.empty())
            run_pass(pass, passes);
}

void ReplacedCopy::run_pass(std::size_t pass, const std::vector<ReplacePass>& passes) {
    std::size_t needle = m_passes->of_pass[pass];
    // Scratch kept between passes: a text dense with pairs runs one pass per pair.
    auto& found = m_found;
    auto& chosen = m_chosen;
    auto& written = m_written;
    found.clear();
    chosen.clear();
    written.clear();
    if (!m_input_taken[needle])
        for (std::size_t t : m_passes->in_input->of(needle))
            if (auto after = after_match({t, 0, 0}, passes[pass].needle))
                found.push_back({{t, 0, 0}, *after});
    m_input_taken[needle] = true;
    for (const Spot& start : m_candidates[needle])
        if (auto after = after_match(start, passes[pass].needle))
            found.push_back({start, *after});
    // Every occurrence found here is replaced or overlaps one that is; the searches of what this pass
    // writes bring up whatever occurs anew.
    m_candidates[needle].clear();
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    for (const auto& occurrence : found)
        if (chosen.empty() || !(occurrence.start < chosen.back().after))
            chosen.push_back(occurrence);
    // From the right, so that the spots of the occurrences to the left keep their meaning.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        written.push_back(replace(*it, passes[pass].with));
    if (!m_search_written)
        return;
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    for (std::size_t first : written)
        search_stretch(first, pass);
}

std::optional<ReplacedCopy::Spot> ReplacedCopy::after_match(Spot start, std::string_view needle) const {
    auto next = m_stretches.upper_bound(start.t);
    bool in_stretch = start.version != 0;
    std::size_t p = start.t, o = start.o;
    if (in_stretch) {
        if (next == m_stretches.begin() || std::prev(next)->first != start.t ||
            std::prev(next)->second.version != start.version)
            return std::nullopt;
        --next;
    } else if (start.t >= m_text.size() ||
               (next != m_stretches.begin() && std::prev(next)->second.end > start.t)) {
        return std::nullopt;
    }
    // `next` is the stretch being read, or the first one after p.
    std::size_t matched = 0;
    while (matched < needle.size()) {
        std::string_view piece;
        if (in_stretch) {
            piece = std::string_view(next->second.text).substr(o);
        } else {
            std::size_t limit = next == m_stretches.end() ? m_text.size() : next->first;
            if (p == limit) {
                if (next == m_stretches.end() || !m_search_written)
                    return std::nullopt;
                in_stretch = true;
                o = 0;
                continue;
            }
            piece = m_text.substr(p, limit - p);
        }
        std::size_t take = std::min(piece.size(), needle.size() - matched);
        if (piece.substr(0, take) != needle.substr(matched, take))
            return std::nullopt;
        matched += take;
        if (!in_stretch) {
            p += take;
        } else if (o + take < next->second.text.size()) {
            o += take;
        } else {
            p = next->second.end;
            in_stretch = false;
            ++next;
        }
    }
    if (in_stretch)
        return Spot{next->first, o, next->second.version};
    return Spot{p, 0, 0};
}

std::size_t ReplacedCopy::replace(const Occurrence& occurrence, std::string_view with) {
    std::size_t first = occurrence.start.t, last = occurrence.after.t;
    // The stretches from `from` to `to` are replaced: the one the occurrence starts in, those it covers
    // and the one it ends in.
    auto from = m_stretches.lower_bound(first), to = from;
    while (to != m_stretches.end() && to->first < last)
        ++to;
    std::string_view before, after;
    if (occurrence.start.version != 0)
        before = std::string_view(from->second.text).substr(0, occurrence.start.o);
    if (occurrence.after.o > 0) {
        after = std::string_view(to->second.text).substr(occurrence.after.o);
        last = to->second.end;
        ++to;
    }
    std::string text;
    text.reserve(before.size() + with.size() + after.size());
    text.append(before).append(with).append(after);
    auto next = m_stretches.erase(from, to);
    m_stretches.emplace_hint(next, first, Stretch{last, std::move(text), ++m_last_version});
    return first;
}

void ReplacedCopy::search_stretch(std::size_t first, std::size_t pass) {
    auto it = m_stretches.find(first);
    if (it == m_stretches.end())
        return;
    std::size_t context = m_passes->search->longest() - 1;
    auto& window = m_window;
    auto& segments = m_segments;
    window.clear();
    segments.clear();
    read_before(it, context, window, segments);
    std::size_t begin = window.size();
    segments.push_back({window.size(), it->second.text.size(), {first, 0, it->second.version}});
    window += it->second.text;
    std::size_t end = window.size();
    read_from(std::next(it), it->second.end, context, window, segments);

    // An occurrence that touches the stretch ends after its start.
    m_passes->search->scan(window, begin, [&](std::size_t start, int needle) {
        std::size_t stop = start + m_passes->search->needle_size(needle);
        if (start >= end || stop <= begin || m_passes->last_pass[std::size_t(needle)] <= pass)
            return;
        auto segment = std::prev(
            std::upper_bound(segments.begin(), segments.end(), start,
                             [](std::size_t at, const Segment& s) { return at < s.window_offset; }));
        Spot spot = segment->start;
        (spot.version == 0 ? spot.t : spot.o) += start - segment->window_offset;
        m_candidates[std::size_t(needle)].push_back(spot);
    });
}

void ReplacedCopy::read_before(Stretches::const_iterator after, std::size_t count, std::string& window,
                               std::vector<Segment>& segments) const {
    // Read from right to left, then put in order.
    std::size_t first_segment = segments.size();
    std::size_t p = after->first;
    while (count > 0 && p > 0) {
        if (after != m_stretches.begin() && std::prev(after)->second.end == p) {
            --after;
            const Stretch& stretch = after->second;
            std::size_t take = std::min(count, stretch.text.size());
            if (take > 0)
                segments.push_back({0,
                                    take,
                                    {after->first, stretch.text.size() - take, stretch.version},
                                    stretch.text.data() + stretch.text.size() - take});
            count -= take;
            p = after->first;
        } else {
            std::size_t low = after == m_stretches.begin() ? 0 : std::prev(after)->second.end;
            std::size_t take = std::min(count, p - low);
            if (take == 0)
                break;
            p -= take;
            count -= take;
            segments.push_back({0, take, {p, 0, 0}, m_text.data() + p});
        }
    }
    std::reverse(segments.begin() + std::ptrdiff_t(first_segment), segments.end());
    for (auto it = segments.begin() + std::ptrdiff_t(first_segment); it != segments.end(); ++it) {
        it->window_offset = window.size();
        window.append(it->bytes, it->size);
    }
}

void ReplacedCopy::read_from(Stretches::const_iterator next, std::size_t from, std::size_t count,
                             std::string& window, std::vector<Segment>& segments) const {
    std::size_t p = from;
    while (count > 0) {
        if (next != m_stretches.end() && next->first == p) {
            const Stretch& stretch = next->second;
            std::size_t take = std::min(count, stretch.text.size());
            if (take > 0)
                segments.push_back({window.size(), take, {p, 0, stretch.version}});
            window.append(stretch.text, 0, take);
            count -= take;
            p = stretch.end;
            ++next;
            continue;
        }
        std::size_t limit = next == m_stretches.end() ? m_text.size() : next->first;
        if (p == limit)
            break;
        std::size_t take = std::min(count, limit - p);
        segments.push_back({window.size(), take, {p, 0, 0}});
        window.append(m_text, p, take);
        p += take;
        count -= take;
    }
}

void ReplacedCopy::visit(const std::function<void(std::string_view)>& kept,
                         const std::function<void(std::string_view)>& written) const {
    std::size_t p = 0;
    for (const auto& [first, stretch] : m_stretches) {
        if (first > p)
            kept(m_text.substr(p, first - p));
        written(stretch.text);
        p = stretch.end;
    }
    if (p < m_text.size())
        kept(m_text.substr(p));
}

std::string ReplacedCopy::str() const {
    std::size_t size = 0;
    auto add = [&](std::string_view piece) { size += piece.size(); };
    visit(add, add);
    std::string out;
    out.reserve(size);
    auto append = [&](std::string_view piece) { out += piece; };
    visit(append, append);
    return out;
}

} // namespace wordlark
