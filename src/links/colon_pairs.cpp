#include "links/colon_pairs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include <re2/re2.h>

#include "links/unicode_classes.h"

namespace wordlark {

namespace {

constexpr std::size_t max_label_chars = 60; // of the quoted label; the unquoted one has a letter before them

const RE2& address_regex() {
    static const auto regex = [] {
        RE2::Options options;
        options.set_log_errors(false);
        return std::make_unique<const RE2>(unicode_pattern(link_address_pattern), options);
    }();
    return *regex;
}

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Most text is ASCII: its characters are read without decoding and classed by a table that the
// classes themselves fill once.
constexpr std::uint8_t word_bit = 1, space_bit = 2;

// Filled before main, from the classes' ASCII rules, which need nothing else set up.
const std::array<std::uint8_t, 128> ascii_classes = [] {
    std::array<std::uint8_t, 128> classes{};
    for (char32_t c = 0; c < 128; ++c)
        classes[c] = (is_word_char(c) ? word_bit : 0) | (is_space_char(c) ? space_bit : 0);
    return classes;
}();

bool is_space(char32_t c) { return c < 128 ? (ascii_classes[c] & space_bit) != 0 : is_space_char(c); }
bool is_word_or_space(char32_t c) {
    return c < 128 ? ascii_classes[c] != 0 : is_word_char(c) || is_space_char(c);
}

} // namespace

std::optional<std::string_view> ColonPairScanner::address_after(std::size_t colon) {
    if (colon == m_asked_colon)
        return m_address;
    m_asked_colon = colon;
    m_address.reset();
    std::size_t pos = colon + 1;
    while (pos < m_text.size()) {
        auto [c, length] = char_at(m_text, pos);
        if (!is_space(c))
            break;
        pos += length;
    }
    re2::StringPiece input(m_text.data(), m_text.size());
    re2::StringPiece address;
    if (pos < m_text.size() &&
        address_regex().Match(input, pos, m_text.size(), RE2::ANCHOR_START, &address, 1))
        m_address = std::string_view(address.data(), address.size());
    return m_address;
}

std::optional<ColonPair> ColonPairScanner::quoted_at(std::size_t quote) {
    std::size_t pos = quote + 1;
    for (std::size_t chars = 0; pos < m_text.size() && chars <= max_label_chars; ++chars) {
        auto [c, length] = char_at(m_text, pos);
        if (c == '"') {
            if (chars == 0 || pos + 1 >= m_text.size() || m_text[pos + 1] != ':')
                return std::nullopt;
            auto address = address_after(pos + 1);
            if (!address)
                return std::nullopt;
            std::size_t end = std::size_t(address->data() + address->size() - m_text.data());
            return ColonPair{m_text.substr(quote, end - quote), m_text.substr(quote + 1, pos - quote - 1),
                             *address};
        }
        pos += length;
    }
    return std::nullopt;
}

std::optional<ColonPair> ColonPairScanner::next(std::size_t pos) {
    // The run of [\w\s] characters that holds the current position: where it ends, and that end's index
    // in characters counted from `pos`.
    std::size_t run_end = std::string_view::npos, run_end_index = 0;
    std::size_t index = 0; // of `pos`, in characters
    while (pos < m_text.size()) {
        auto [c, length] = char_at(m_text, pos);
        if (c == '"') {
            if (auto pair = quoted_at(pos))
                return pair;
        } else if (is_ascii_letter(c)) {
            if (run_end == std::string_view::npos || pos >= run_end) {
                run_end = pos + length;
                run_end_index = index + 1;
                while (run_end < m_text.size()) {
                    auto [next, next_length] = char_at(m_text, run_end);
                    if (!is_word_or_space(next))
                        break;
                    run_end += next_length;
                    ++run_end_index;
                }
            }
            bool colon = run_end < m_text.size() && m_text[run_end] == ':';
            std::size_t label_chars = run_end_index - index; // the letter and the rest up to the colon
            if (colon && label_chars >= 2 && label_chars <= max_label_chars + 1) {
                if (auto address = address_after(run_end)) {
                    std::size_t end = std::size_t(address->data() + address->size() - m_text.data());
                    return ColonPair{m_text.substr(pos, end - pos), m_text.substr(pos, run_end - pos),
                                     *address};
                }
            }
            if (!colon || label_chars < 2 || !address_after(run_end)) {
                // No later start in this run can match: they all end at the same colon, or at none.
                index = run_end_index;
                pos = run_end;
                continue;
            }
        }
        pos += length;
        ++index;
    }
    return std::nullopt;
}

} // namespace wordlark
