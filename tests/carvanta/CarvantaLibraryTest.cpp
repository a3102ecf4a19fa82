/*
 * Checks that the three library marker classes hold no data and no virtual functions, and that
 * each can be created without arguments.
 */
#include "carvanta/Carvanta.h"
#include "lumivex/Lumivex.h"
#include "stagewell/Stagewell.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(Libraries, MarkerClassesAreEmptyAndNotPolymorphic)
{
    EXPECT_TRUE(std::is_empty<Lumivex>::value);
    EXPECT_TRUE(std::is_empty<Stagewell>::value);
    EXPECT_TRUE(std::is_empty<Carvanta>::value);
    Lumivex lumivex;
    Stagewell stagewell;
    Carvanta carvanta;
    (void)lumivex;
    (void)stagewell;
    (void)carvanta;
}
