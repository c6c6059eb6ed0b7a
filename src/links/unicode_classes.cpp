#include "links/unicode_classes.h"

#include <array>
#include <bitset>
#include <memory>
#include <mutex>

#include <re2/re2.h>

namespace wordlark {

namespace {

// Which characters of a block of 256 are word and space characters, worked out by RE2 from the class
// texts above the first time a character of the block is asked about.
class BlockTable {
  public:
    bool is_word(char32_t c) { return block(c).word[c & 0xFF]; }
    bool is_space(char32_t c) { return block(c).space[c & 0xFF]; }

  private:
    struct Block {
        std::once_flag once;
        std::bitset<256> word, space;
    };

    static std::string utf8(char32_t c) {
        std::string out;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        return out;
    }

    Block& block(char32_t c) {
        static const RE2 word_class("[" + std::string(word_class_items) + "]");
        static const RE2 space_class("[" + std::string(space_class_items) + "]");
        Block& found = m_blocks.at(std::min<char32_t>(c, 0x10FFFF) >> 8);
        std::call_once(found.once, [&] {
            char32_t first = c & ~char32_t(0xFF);
            for (char32_t i = 0; i < 256; ++i) {
                char32_t member = first + i;
                if (member > 0x10FFFF || (member >= 0xD800 && member <= 0xDFFF))
                    continue;
                std::string text = utf8(member);
                found.word[i] = RE2::FullMatch(text, word_class);
                found.space[i] = RE2::FullMatch(text, space_class);
            }
        });
        return found;
    }

    std::array<Block, 0x110000 / 256> m_blocks;
};

BlockTable& block_table() {
    static auto* table = new BlockTable; // never destroyed: tasks may still scan text at exit
    return *table;
}

} // namespace

std::pair<char32_t, std::size_t> decode_utf8_at(std::string_view text, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || pos + length > text.size())
        return {0xFFFD, 1};
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    return {c, length};
}

bool is_word_char(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return c <= 0x10FFFF && block_table().is_word(c);
}

bool is_space_char(char32_t c) {
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r');
    return c <= 0x10FFFF && block_table().is_space(c);
}

std::string unicode_pattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() * 2);
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            char next = pattern[++i];
            std::string_view items = next == 'w' ? word_class_items : next == 's' ? space_class_items : "";
            if (items.empty()) {
                out += c;
                out += next;
            } else if (in_class) {
                out += items;
            } else {
                out += '[';
                out += items;
                out += ']';
            }
            continue;
        }
        if (c == '[' && !in_class) {
            in_class = true;
            out += c;
            // A ']' right after '[' or '[^' is a member, not the end of the class.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^')
                out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == ']')
                out += pattern[++i];
            continue;
        }
        if (c == ']' && in_class)
            in_class = false;
        out += c;
    }
    return out;
}

} // namespace wordlark
