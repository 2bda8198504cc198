// Every art test builds with the game's painters and compositions registered,
// as the game registers them before building its recipe folders.
#include <gtest/gtest.h>

#include "src/art/art_types.h"

namespace {

class ArtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { game::RegisterArt(); }
};

[[maybe_unused]] ::testing::Environment* const artEnvironment =
    ::testing::AddGlobalTestEnvironment(new ArtEnvironment);

}  // namespace
