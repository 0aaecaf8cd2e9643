#include <gtest/gtest.h>

#include <limits>
#include <new>

// The test binary links the application's global operator new, like the executable does.
TEST(MemoryExhaustionDeathTest, NamesTheFailedSizeThenAborts) {
  const std::size_t huge = std::numeric_limits<std::size_t>::max() / 4;
  EXPECT_DEATH(
      {
        void* p = ::operator new(huge);
        ::operator delete(p);
      },
      "memory allocation of " + std::to_string(huge) + " bytes failed");
}
