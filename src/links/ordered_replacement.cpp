#include "links/ordered_replacement.h"

#include <algorithm>
#include <utility>

#include "links/byte_set.h"
#include "links/distinct_texts.h"

namespace wordlark {

NeedleOccurrences::NeedleOccurrences(const NeedleSearch& search, std::string_view text, std::size_t needles) {
    std::vector<std::pair<std::size_t, std::size_t>> found; // needle, start
    found.reserve(needles); // most needles of a list of passes occur in the text they were taken from
    search.scan(text, 0, [&](std::size_t start, int needle) {
        found.push_back({std::size_t(needle), start});
    });
    // A counting sort, filled from the last occurrence with each group's start counting down from its end,
    // keeps each group's starts in order.
    m_group_start.assign(needles + 1, 0);
    for (const auto& occurrence : found)
        ++m_group_start[occurrence.first];
    for (std::size_t i = 1; i <= needles; ++i)
        m_group_start[i] += m_group_start[i - 1];
    m_starts.resize(found.size());
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        m_starts[--m_group_start[it->first]] = it->second;
}

PassNeedles::PassNeedles(std::string_view text, const std::vector<ReplacePass>& passes) {
    DistinctTexts ids(passes.size());
    of_pass.reserve(passes.size());
    first_pass.reserve(passes.size());
    last_pass.reserve(passes.size());
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        auto [id, added] = ids.add(passes[pass].needle);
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

std::vector<Replacement> opaque_replacements(std::string_view text, const PassNeedles& passes) {
    // A needle's first pass replaces all it can; the passes after it with the same needle find none left.
    std::vector<Replacement> replaced;
    replaced.reserve(passes.in_input->size());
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

ReplacedCopy::ReplacedCopy(std::string_view text, const std::vector<ReplacePass>& passes, bool search_written)
    : m_text(text), m_search_written(search_written), m_stretches(text.size()) {
    m_passes = &m_own.emplace(text, passes);
    build(passes);
}

ReplacedCopy::ReplacedCopy(std::string_view text, const std::vector<ReplacePass>& passes, bool search_written,
                           const PassNeedles& needles)
    : m_text(text), m_search_written(search_written), m_stretches(text.size()), m_passes(&needles) {
    build(passes);
}

void ReplacedCopy::build(const std::vector<ReplacePass>& passes) {
    if (!m_search_written) {
        for (const auto& piece : opaque_replacements(m_text, *m_passes)) {
            m_stretches.take(piece.first, piece.end);
            m_stretches.add(piece.first, piece.end, passes[piece.pass].with);
        }
        return;
    }
    // Most occurrences in the input become a stretch of their own.
    m_stretches.reserve(m_passes->in_input->size());
    m_input_taken.assign(m_passes->needles.size(), false);
    m_last_candidate.assign(m_passes->needles.size(), 0);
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
    for (std::size_t at = m_last_candidate[needle]; at != 0; at = m_candidates[at - 1].next)
        if (auto after = after_match(m_candidates[at - 1].start, passes[pass].needle))
            found.push_back({m_candidates[at - 1].start, *after});
    // Every occurrence found here is replaced or overlaps one that is; the searches of what this pass
    // writes bring up whatever occurs anew.
    m_last_candidate[needle] = 0;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    for (const auto& occurrence : found)
        if (chosen.empty() || !(occurrence.start < chosen.back().after))
            chosen.push_back(occurrence);
    // From the right, so that the spots of the occurrences to the left keep their meaning.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        written.push_back(replace(*it, passes[pass].with));
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    for (std::size_t first : written)
        search_stretch(first, pass);
}

std::optional<ReplacedCopy::Spot> ReplacedCopy::after_match(Spot start, std::string_view needle) const {
    Stretches::Id in = start.stretch; // the stretch being read, or 0 for the input
    std::size_t p = start.t, o = start.o;
    if (in != 0 ? !m_stretches.live(in) : p >= m_text.size() || m_stretches.taken(p))
        return std::nullopt;
    std::size_t matched = 0;
    while (matched < needle.size()) {
        std::string_view piece;
        if (in != 0) {
            piece = m_stretches[in].text.substr(o);
        } else {
            std::size_t limit =
                m_stretches.next_taken(p, std::min(m_text.size(), p + needle.size() - matched));
            if (p == limit) {
                if (p == m_text.size())
                    return std::nullopt;
                in = m_stretches.starting_at(p);
                o = 0;
                continue;
            }
            piece = m_text.substr(p, limit - p);
        }
        std::size_t take = std::min(piece.size(), needle.size() - matched);
        if (piece.substr(0, take) != needle.substr(matched, take))
            return std::nullopt;
        matched += take;
        if (in == 0) {
            p += take;
        } else if (o + take < m_stretches[in].text.size()) {
            o += take;
        } else {
            p = m_stretches[in].end;
            in = 0;
        }
    }
    if (in != 0)
        return Spot{m_stretches[in].first, o, in};
    return Spot{p, 0, 0};
}

std::size_t ReplacedCopy::replace(const Occurrence& occurrence, std::string_view with) {
    // Stretches are looked up by place, not by id: a replacement to the right in the same pass may have
    // renewed the one this occurrence starts or ends in, keeping what lies left of that replacement.
    std::size_t first = occurrence.start.t, last = occurrence.after.t;
    auto& replaced = m_replaced;
    replaced.clear();
    for (std::size_t p = first; p < last;) {
        if (m_stretches.taken(p)) {
            replaced.push_back(m_stretches.starting_at(p));
            p = m_stretches[replaced.back()].end;
        } else {
            std::size_t next = m_stretches.next_taken(p, last);
            m_stretches.take(p, next);
            p = next;
        }
    }
    std::string_view before, after;
    if (occurrence.start.stretch != 0)
        before = m_stretches[m_stretches.starting_at(first)].text.substr(0, occurrence.start.o);
    if (occurrence.after.o > 0) {
        // The stretch the occurrence ends in starts at `last`, where the walk above stopped.
        replaced.push_back(m_stretches.starting_at(last));
        after = m_stretches[replaced.back()].text.substr(occurrence.after.o);
        last = m_stretches[replaced.back()].end;
    }
    std::string text;
    if (!before.empty() || !after.empty()) {
        text.reserve(before.size() + with.size() + after.size());
        text.append(before).append(with).append(after);
    }
    for (Stretches::Id id : replaced)
        m_stretches.remove(id);
    if (text.empty())
        m_stretches.add(first, last, with);
    else
        m_stretches.add(first, last, std::move(text));
    return first;
}

void ReplacedCopy::search_stretch(std::size_t first, std::size_t pass) {
    Stretches::Id id = m_stretches.starting_at(first);
    if (id == 0)
        return;
    const auto& stretch = m_stretches[id];
    const NeedleSearch& search = *m_passes->search;
    // An occurrence that begins before the stretch holds the two bytes either side of its start, and one
    // that goes on past it the two either side of its end: where no needle holds such a pair, that side of
    // the surroundings is left out. A neighbour that wrote nothing leaves the byte beyond it to be read.
    bool open_before = true, open_after = true;
    if (!stretch.text.empty()) {
        std::string_view before = first == 0 ? ""
                                  : m_stretches.taken(first - 1)
                                      ? m_stretches[m_stretches.ending_at(first)].text
                                      : m_text.substr(first - 1, 1);
        std::string_view after = stretch.end == m_text.size() ? ""
                                 : m_stretches.taken(stretch.end)
                                     ? m_stretches[m_stretches.starting_at(stretch.end)].text
                                     : m_text.substr(stretch.end, 1);
        open_before = first != 0 && (before.empty() || search.has_pair(before.back(), stretch.text.front()));
        open_after = stretch.end != m_text.size() &&
                     (after.empty() || search.has_pair(stretch.text.back(), after.front()));
    }
    std::size_t context = search.longest() - 1;
    auto& window = m_window;
    auto& segments = m_segments;
    window.clear();
    segments.clear();
    if (open_before)
        read_before(id, context, window, segments);
    std::size_t begin = window.size();
    segments.push_back({window.size(), stretch.text.size(), {first, 0, id}});
    window += stretch.text;
    std::size_t end = window.size();
    if (open_after)
        read_from(stretch.end, context, window, segments);

    // An occurrence that touches the stretch ends after its start.
    search.scan(window, begin, [&](std::size_t start, int needle) {
        std::size_t stop = start + search.needle_size(needle);
        if (start >= end || stop <= begin || m_passes->last_pass[std::size_t(needle)] <= pass)
            return;
        auto segment = std::prev(
            std::upper_bound(segments.begin(), segments.end(), start,
                             [](std::size_t at, const Segment& s) { return at < s.window_offset; }));
        Spot spot = segment->start;
        (spot.stretch == 0 ? spot.t : spot.o) += start - segment->window_offset;
        m_candidates.push_back(
            {spot, std::exchange(m_last_candidate[std::size_t(needle)], m_candidates.size() + 1)});
    });
}

void ReplacedCopy::read_before(Stretches::Id after, std::size_t count, std::string& window,
                               std::vector<Segment>& segments) const {
    // Read from right to left, then put in order.
    std::size_t first_segment = segments.size();
    std::size_t p = m_stretches[after].first;
    while (count > 0 && p > 0) {
        if (m_stretches.taken(p - 1)) {
            Stretches::Id id = m_stretches.ending_at(p);
            const auto& stretch = m_stretches[id];
            std::size_t take = std::min(count, stretch.text.size());
            if (take > 0)
                segments.push_back({0,
                                    take,
                                    {stretch.first, stretch.text.size() - take, id},
                                    stretch.text.data() + stretch.text.size() - take});
            count -= take;
            p = stretch.first;
        } else {
            std::size_t low = m_stretches.after_last_taken(p - std::min(count, p), p);
            count -= p - low;
            segments.push_back({0, p - low, {low, 0, 0}, m_text.data() + low});
            p = low;
        }
    }
    std::reverse(segments.begin() + std::ptrdiff_t(first_segment), segments.end());
    for (auto it = segments.begin() + std::ptrdiff_t(first_segment); it != segments.end(); ++it) {
        it->window_offset = window.size();
        window.append(it->bytes, it->size);
    }
}

void ReplacedCopy::read_from(std::size_t from, std::size_t count, std::string& window,
                             std::vector<Segment>& segments) const {
    std::size_t p = from;
    while (count > 0) {
        if (p < m_text.size() && m_stretches.taken(p)) {
            Stretches::Id id = m_stretches.starting_at(p);
            const auto& stretch = m_stretches[id];
            std::size_t take = std::min(count, stretch.text.size());
            if (take > 0)
                segments.push_back({window.size(), take, {p, 0, id}});
            window.append(stretch.text.substr(0, take));
            count -= take;
            p = stretch.end;
            continue;
        }
        std::size_t limit = m_stretches.next_taken(p, std::min(m_text.size(), p + count));
        if (p == limit)
            break;
        segments.push_back({window.size(), limit - p, {p, 0, 0}});
        window.append(m_text.substr(p, limit - p));
        count -= limit - p;
        p = limit;
    }
}

void ReplacedCopy::visit(const std::function<void(std::string_view)>& kept,
                         const std::function<void(std::string_view)>& written) const {
    for (std::size_t p = 0;;) {
        std::size_t next = m_stretches.next_taken(p, m_text.size());
        if (next > p)
            kept(m_text.substr(p, next - p));
        if (next == m_text.size())
            return;
        const auto& stretch = m_stretches[m_stretches.starting_at(next)];
        written(stretch.text);
        p = stretch.end;
    }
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
