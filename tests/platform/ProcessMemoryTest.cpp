#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

// Readying a buffer's pages for writing leaves what it holds as it was, from an address inside a
// page to one inside another, and asks nothing of memory that is gone or of no memory at all.
TEST(ProcessMemory, PopulatingForWritingKeepsTheContentsAndToleratesWhatIsNotMapped)
{
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> buffer(size_t(page) * 5 + 123);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::vector<unsigned char> before = buffer;
    populateForWriting(buffer.data() + 17, qsizetype(buffer.size() - 40));
    EXPECT_EQ(buffer, before);

    void* mapped =
        mmap(nullptr, size_t(page) * 4, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    populateForWriting(mapped, page * 4);
    EXPECT_EQ(static_cast<unsigned char*>(mapped)[page * 3], 0);
    ASSERT_EQ(munmap(mapped, size_t(page) * 4), 0);
    populateForWriting(mapped, page * 4);
    populateForWriting(nullptr, page);
    populateForWriting(buffer.data(), 0);
}
