// The content's clips are rendered on several threads at once: under ThreadSanitizer this checks that the
// renders share nothing they write, and that two makings give the same samples.
#include <gtest/gtest.h>

#include <cstring>

#include "app/content/GameContent.h"
#include "game/SoundQuilbet.h"

using app::GameContent;

TEST(GameContentThreads, ClipsRenderedInParallelAreTheSameEveryTime) {
    const GameContent first = GameContent::make();
    const GameContent second = GameContent::make();
    ASSERT_EQ(first.phases.size(), second.phases.size());
    size_t clips = 0;
    for (size_t p = 0; p < first.phases.size(); ++p) {
        const auto& a = first.phases[p]->soundQuilbets;
        const auto& b = second.phases[p]->soundQuilbets;
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i, ++clips) {
            ASSERT_TRUE(a[i]->sound && b[i]->sound) << a[i]->id;
            ASSERT_EQ(a[i]->sound->data().size(), b[i]->sound->data().size());
            EXPECT_EQ(std::memcmp(a[i]->sound->data().data(), b[i]->sound->data().data(),
                                  a[i]->sound->data().size_bytes()),
                      0)
                << a[i]->id;
        }
    }
    EXPECT_GT(clips, 1u);
}
