#include "core/services/MappedFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"

namespace {

std::string Pattern(size_t size) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

size_t SystemPageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// Another program cutting the file short while it is mapped.
void CutShort(const std::string& path, size_t size) { ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0); }

}  // namespace

TEST(MappedFileTest, ReadsTheFileAndItsLostPagesAsZeroBytes) {
    CScratchDirectory scratch;
    const std::string path = scratch.Join("site");
    const size_t page = SystemPageSize();
    const std::string bytes = Pattern(10 * page + 17);
    ASSERT_TRUE(WriteTextFile(path, bytes));
    const int fd = OpenForReading(path);
    ASSERT_GE(fd, 0);
    CMappedFile file;
    ASSERT_TRUE(file.Map(fd, bytes.size()));
    close(fd);
    ASSERT_TRUE(file.Bring(0, bytes.size()));
    EXPECT_EQ(std::string(file.Data(), bytes.size()), bytes);

    const size_t kept = 3 * page + 5;
    CutShort(path, kept);
    // The bytes still in the file read as before, up to the end of its last page.
    EXPECT_EQ(std::string(file.Data(), kept), bytes.substr(0, kept));
    EXPECT_FALSE(file.Bring(4 * page, page));
    // A page the file lost reads as zero bytes, without ending the process.
    for (const size_t at : {4 * page, 4 * page + 1, 10 * page + 16, 7 * page})
        EXPECT_EQ(file.Data()[at], '\0') << at;
    file.LetGoBelow(2 * page);
    EXPECT_EQ(std::string(file.Data(), kept), bytes.substr(0, kept));
}

TEST(MappedFileTest, AnEmptyOrUnreadableFileIsNotMapped) {
    CScratchDirectory scratch;
    CMappedFile file;
    EXPECT_FALSE(file.Map(-1, 100));
    EXPECT_EQ(file.Data(), nullptr);
    const std::string path = scratch.Join("empty");
    ASSERT_TRUE(WriteTextFile(path, ""));
    const int fd = OpenForReading(path);
    EXPECT_FALSE(file.Map(fd, 0));
    close(fd);
}

namespace {

sigjmp_buf faultReturn;
volatile sig_atomic_t faultsSeen = 0;

void OnFault(int) {
    faultsSeen = faultsSeen + 1;
    siglongjmp(faultReturn, 1);
}

// The exit code tells what went wrong: 0 when nothing did.
int FaultsGoWhereTheyBelong(const std::string& path) {
    struct sigaction testHandler {};
    testHandler.sa_handler = OnFault;
    sigemptyset(&testHandler.sa_mask);
    if (sigaction(SIGBUS, &testHandler, nullptr) != 0) return 10;
    const size_t page = SystemPageSize();
    const int fd = OpenForReading(path);
    CMappedFile mapped;  // the process's first mapping puts its handler in front of the test's
    if (fd < 0 || !mapped.Map(fd, 4 * page)) return 11;
    void* other = mmap(nullptr, 4 * page, PROT_READ, MAP_PRIVATE, fd, 0);
    if (other == MAP_FAILED || truncate(path.c_str(), static_cast<off_t>(page)) != 0) return 12;
    if (sigsetjmp(faultReturn, 1) == 0) (void)static_cast<volatile const char*>(other)[2 * page];
    if (faultsSeen != 1) return 1;  // a fault outside the mapped files
    if (sigsetjmp(faultReturn, 1) == 0) raise(SIGBUS);
    if (faultsSeen != 2) return 2;  // a bus error sent
    if (sigsetjmp(faultReturn, 1) == 0 && mapped.Data()[2 * page] != '\0') return 3;
    return faultsSeen == 2 ? 0 : 4;  // a fault inside a mapped file is not passed on
}

}  // namespace

// Bus errors outside the mapped files still reach the handler there was before.
// (In a process of its own: the first mapping of a process puts the handler in front.)
TEST(MappedFileTest, OtherBusErrorsReachTheEarlierHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CScratchDirectory scratch;
    const std::string path = scratch.Join("site");
    ASSERT_TRUE(WriteTextFile(path, Pattern(4 * SystemPageSize())));
    EXPECT_EXIT(exit(FaultsGoWhereTheyBelong(path)), testing::ExitedWithCode(0), "");
}
