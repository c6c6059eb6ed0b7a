#include <gtest/gtest.h>

#include "shell/message_parts.h"

using namespace wordlark;

namespace {

struct Part {
    long long id;
    const char* text;
    bool last;
    std::optional<std::string> whole; // what add gives back
};

struct Case {
    const char* what;
    std::vector<Part> parts;
    std::size_t open_after;
};

} // namespace

TEST(MessageParts, PutsEachMessageTogetherInOrder) {
    const std::vector<Case> cases = {
        {"a single last part is the message", {{1, "{}", true, "{}"}}, 0},
        {"parts in the order sent",
         {{1, "{\"cmd\":", false, std::nullopt},
          {1, "\"a\",", false, std::nullopt},
          {1, "\"args\":{}}", true, "{\"cmd\":\"a\",\"args\":{}}"}},
         0},
        {"two messages interleaved",
         {{1, "a1", false, std::nullopt},
          {2, "b1", false, std::nullopt},
          {1, "a2", false, std::nullopt},
          {2, "b2", true, "b1b2"},
          {1, "a3", true, "a1a2a3"}},
         0},
        {"an empty part", {{4, "", false, std::nullopt}, {4, "x", true, "x"}}, 0},
        {"a message still under way stays open", {{1, "a", false, std::nullopt}, {2, "b", true, "b"}}, 1},
        {"a finished message is forgotten: its number starts afresh",
         {{1, "a", true, "a"}, {1, "b", true, "b"}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageParts parts;
        for (const auto& part : c.parts)
            EXPECT_EQ(parts.add(part.id, part.text, part.last), part.whole);
        EXPECT_EQ(parts.open(), c.open_after);
    }
}

TEST(MessageParts, ClearDropsWhatIsUnfinished) {
    MessageParts parts;
    parts.add(1, "old", false);
    parts.clear();
    EXPECT_EQ(parts.open(), 0u);
    EXPECT_EQ(parts.add(1, "new", true), "new");
}
