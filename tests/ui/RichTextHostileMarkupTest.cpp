// Rich text against hostile markup: many tags, deep nesting and unclosed brackets give the same text a
// player would read, with nesting past the limit shown as text rather than styled.
#include <gtest/gtest.h>

#include "platform/ui/RichText.hpp"

namespace jw {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(RichTextHostileMarkup, ManyTagsGiveOneSpanEach) {
    RichText t;
    t.text = Repeat("<color=#ff0000>x</color>", 20000);
    const auto spans = t.Spans();
    ASSERT_EQ(spans.size(), 20000u);
    EXPECT_EQ(spans.back().text, "x");
    EXPECT_EQ(spans.back().color, (Color{1, 0, 0, 1}));
}

TEST(RichTextHostileMarkup, NestingPastTheLimitShowsAsText) {
    RichText t;
    t.text = Repeat("<b>", 64) + Repeat("<size=20>", 2) + "deep";
    const auto spans = t.Spans();
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(spans[0].bold);
    EXPECT_EQ(spans[0].text, "<size=20><size=20>deep");
    EXPECT_EQ(spans[0].size, t.fontSize) << "the tags past the limit changed nothing";
}

TEST(RichTextHostileMarkup, BracketsWithoutAnEndAreText) {
    RichText t;
    const std::string brackets(200000, '<');
    t.text = brackets + ">";
    EXPECT_EQ(t.PlainText(), t.text);
    t.text = "<color=#ff000000000000000000>x</color>";
    EXPECT_EQ(t.PlainText(), "<color=#ff000000000000000000>x");
}

}  // namespace
}  // namespace jw
