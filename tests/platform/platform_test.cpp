#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/event_pair.h"
#include "platform/file_append.h"
#include "platform/file_lock.h"
#include "platform/input_stream.h"
#include "platform/large_pages.h"
#include "platform/system_block.h"
#include "platform/regular_file.h"
#include "platform/thread_time.h"
#include "support/blocking_files.h"
#include "support/memory_limit.h"
#include "support/scratch_directory.h"

namespace {

using kerbo::platform::EventPair;
namespace platform = kerbo::platform;

// The tables rely on a cleared block (stale memory must never read as entries) on a
// large-page boundary; a size that cannot be rounded up to whole pages gives no block.
TEST(Platform, LargeBlocksAreClearedAlignedOrAbsent) {
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{100}, std::size_t{3} << 20}) {
    auto* block = static_cast<unsigned char*>(platform::allocate_large_block(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u) << bytes;
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < bytes; ++i) nonzero += block[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    if (bytes) block[bytes - 1] = 1;  // the whole size is writable
    platform::free_large_block(block);
  }
  EXPECT_EQ(platform::allocate_large_block(SIZE_MAX), nullptr);
  EXPECT_EQ(platform::allocate_large_block(SIZE_MAX - (std::size_t{1} << 20)), nullptr);
  platform::free_large_block(nullptr);
}

// The address space the test program holds, in KB.
uint64_t address_space_kb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmSize: %llu", &kb) == 1) break;
  std::fclose(status);
  return kb;
}

// A table given up goes back to the system whole, also when a block taken after it (the
// tablebase cache after the table) is still held and whatever its size: otherwise each larger
// request would cost the room of the table before. (Under AddressSanitizer the blocks are its
// allocator's, which keeps its own address space.)
TEST(Platform, SystemBlocksGoBackWholeWhateverCameAfterThem) {
  if (kerbo::testing::kAddressSpaceReserved)
    GTEST_SKIP() << "the sanitizer's allocator holds its address space";
  const uint64_t start = address_space_kb();
  // A larger table first, then a smaller one: the way Hash 16 then Hash 8 go.
  for (const std::size_t table_mb : {std::size_t{16}, std::size_t{8}}) {
    SCOPED_TRACE(table_mb);
    void* table = platform::allocate_large_block(table_mb << 20);
    ASSERT_NE(table, nullptr);
    auto* cache = static_cast<unsigned char*>(platform::allocate_system_block(std::size_t{4} << 20, 0));
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cache) % 4096, 0u);
    EXPECT_EQ(cache[0] + cache[(std::size_t{4} << 20) - 1], 0);
    platform::free_large_block(table);
    EXPECT_LE(address_space_kb(), start + 4 * 1024 + 64) << "from " << start << " KB";
    platform::free_system_block(cache);
    EXPECT_LE(address_space_kb(), start + 64) << "from " << start << " KB";
  }
  platform::free_system_block(nullptr);
}

// Advice may reach a table that already holds entries: over whole pages, part of one or
// none, it never changes what the table holds.
TEST(Platform, LargePageAdviceKeepsATablesContents) {
  alignas(platform::kLargePageBytes) static unsigned char table[2 * platform::kLargePageBytes];
  for (std::size_t i = 0; i < sizeof table; i += 4096) table[i] = static_cast<unsigned char>((i >> 12) | 1);
  platform::advise_large_pages(table + 1, 100);
  platform::advise_large_pages(table + 1, sizeof table - 1);
  platform::advise_large_pages(table, sizeof table);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < sizeof table; i += 4096)
    changed += table[i] != static_cast<unsigned char>((i >> 12) | 1);
  EXPECT_EQ(changed, 0u);
}

TEST(Platform, TickCountFollowsSleep) {
  const uint32_t start = platform::tick_count_ms();
  platform::sleep_ms(20);
  const uint32_t elapsed = platform::tick_count_ms() - start;  // unsigned: right across a wrap
  EXPECT_GE(elapsed, 18u);  // a little under for the clock's steps: wrong units still fail
  EXPECT_LT(elapsed, 2000u);
}

TEST(Platform, UserTimeGrowsWhenBusyNotWhenSleeping) {
  const uint64_t before = platform::main_thread_user_time_us();
  const uint32_t start = platform::tick_count_ms();
  volatile uint64_t sink = 0;
  while (platform::main_thread_user_time_us() - before < 20000 && platform::tick_count_ms() - start < 5000) {
    for (int i = 0; i < 10000; ++i) sink = sink + static_cast<uint64_t>(i);
  }
  EXPECT_GE(platform::main_thread_user_time_us() - before, 20000u);

  const uint64_t asleep = platform::main_thread_user_time_us();
  platform::sleep_ms(50);
  EXPECT_LT(platform::main_thread_user_time_us() - asleep, 10000u);
}

TEST(Platform, EventPairKeepsSignalsUntilTakenLastOneWins) {
  EventPair events;
  EXPECT_EQ(events.wait_either(0), EventPair::Wake::timeout);
  events.signal_stop();
  events.signal_start();
  events.signal_start();  // auto-reset: two signals before a wait count once
  EXPECT_EQ(events.wait_either(0), EventPair::Wake::start);
  EXPECT_EQ(events.wait_either(0), EventPair::Wake::timeout);  // the earlier stop is overtaken
  events.signal_start();
  events.signal_stop();
  EXPECT_EQ(events.wait_either(0), EventPair::Wake::stop);
  EXPECT_EQ(events.wait_either(0), EventPair::Wake::timeout);
}

TEST(Platform, EventPairTimesOutAndWakesOnAnotherThreadsSignal) {
  EventPair events;
  const uint32_t start = platform::tick_count_ms();
  EXPECT_EQ(events.wait_either(10), EventPair::Wake::timeout);
  EXPECT_GE(platform::tick_count_ms() - start, 8u);  // 10, a little under for the clock's steps

  std::thread signaller([&] {
    platform::sleep_ms(20);
    events.signal_stop();
  });
  EXPECT_EQ(events.wait_either(-1), EventPair::Wake::stop);
  signaller.join();
}

TEST(Platform, PipeReadsNeverWaitAndReportTheEnd) {
  const platform::PipeEnds pipe = platform::open_pipe();
  ASSERT_NE(pipe.read_end, platform::kNoStream);
  EXPECT_FALSE(platform::is_terminal(pipe.read_end));
  char buf[16];
  EXPECT_EQ(platform::bytes_waiting(pipe.read_end), 0u);
  EXPECT_EQ(platform::read_available(pipe.read_end, buf, sizeof buf), 0);

  ASSERT_TRUE(platform::write_all(pipe.write_end, "abcdef", 6));
  EXPECT_EQ(platform::bytes_waiting(pipe.read_end), 6u);
  EXPECT_EQ(platform::read_available(pipe.read_end, buf, 4), 4);
  EXPECT_EQ(platform::read_available(pipe.read_end, buf, sizeof buf), 2);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(platform::read_available(pipe.read_end, buf, sizeof buf), 0);

  platform::close_stream(pipe.write_end);
  EXPECT_EQ(platform::read_available(pipe.read_end, buf, sizeof buf), -1);
  EXPECT_EQ(platform::read_wait(pipe.read_end, buf, sizeof buf), -1);
  platform::close_stream(pipe.read_end);
}

TEST(Platform, FileCountsItsUnreadBytes) {
  const kerbo::TempFolder folder;
  const std::string path = folder / "file.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("0123456789", f);
  std::fclose(f);

  const platform::StreamHandle h = platform::open_input_file(path.c_str());
  ASSERT_NE(h, platform::kNoStream);
  char buf[8];
  EXPECT_EQ(platform::bytes_waiting(h), 10u);
  EXPECT_EQ(platform::read_available(h, buf, sizeof buf), 8);
  EXPECT_EQ(platform::bytes_waiting(h), 2u);
  EXPECT_EQ(platform::read_wait(h, buf, sizeof buf), 2);
  EXPECT_EQ(platform::read_available(h, buf, sizeof buf), -1);
  platform::close_stream(h);
}

// The files a program opens by itself: a regular file or a link to one opens, for reading
// or appending; a folder, a pipe nobody writes to or a device does not, and no open waits.
TEST(Platform, OnlyRegularFilesOpenAndNoOpenWaits) {
  kerbo::ScratchDirectory dir;
  kerbo::ScratchDirectory::write("file", "abc");
  ASSERT_EQ(::symlink("file", "link"), 0);
  std::filesystem::create_directory("folder");
  ASSERT_TRUE(kerbo::testing::make_pipe("pipe"));
  ASSERT_TRUE(kerbo::testing::make_link_to_zero("zero"));
  struct Case {
    const char* name;
    bool opens;
  } const cases[] = {{"file", true},  {"link", true},  {"folder", false},
                     {"pipe", false}, {"zero", false}, {"missing", false}};
  for (const Case& c : cases) {
    for (const char* mode : {"rb", "rt", "at"}) {
      const bool creates = c.name == std::string("missing") && mode[0] == 'a';
      std::FILE* f = platform::open_regular_file(c.name, mode);
      EXPECT_EQ(f != nullptr, c.opens || creates) << c.name << " " << mode;
      if (f == nullptr) continue;
      if (mode[0] == 'r') {
        EXPECT_EQ(platform::read_at_most(f, 100).substr(0, 3), "abc") << c.name;
      } else {
        EXPECT_EQ(std::fputs("d", f), 1);
      }
      std::fclose(f);
    }
  }
  EXPECT_EQ(kerbo::ScratchDirectory::read("file"), "abcdd");  // appended through the file and the link
  EXPECT_EQ(kerbo::ScratchDirectory::read("missing"), "d");
  // A pipe with a reader is no file for appending either.
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(platform::open_regular_file("pipe", "at"), nullptr);
  ::close(reader);
  EXPECT_EQ(platform::open_regular_file("file", "w"), nullptr);  // only reading and appending
}

TEST(Platform, ReadAtMostStopsAtItsBoundAndTellsWhetherMoreFollowed) {
  kerbo::ScratchDirectory dir;
  kerbo::ScratchDirectory::write("file", std::string(5000, 'x') + "tail");
  struct Case {
    std::size_t limit;
    std::size_t size;
    bool more;
  } const cases[] = {
      {0, 0, true}, {3, 3, true}, {5003, 5003, true}, {5004, 5004, false}, {9000, 5004, false}};
  for (const Case& c : cases) {
    std::FILE* f = platform::open_regular_file("file", "rb");
    ASSERT_NE(f, nullptr);
    bool more = !c.more;
    const std::string bytes = platform::read_at_most(f, c.limit, &more);
    EXPECT_EQ(bytes.size(), c.size) << c.limit;
    EXPECT_EQ(more, c.more) << c.limit;
    if (!c.more) {
      EXPECT_EQ(bytes.substr(5000), "tail");
    }
    std::fclose(f);
  }
}

// Whether another process could take the file's lock now.
bool lock_is_free(const char* name) {
  return kerbo::testing::answer_within(5000, [name] {
           const int fd = ::open(name, O_RDONLY);
           return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
         }) == 1;
}

TEST(Platform, FileLockHoldsTheFileUntilItEnds) {
  kerbo::ScratchDirectory dir;
  kerbo::ScratchDirectory::write("game", "e2e4\n");
  {
    const platform::FileLock lock("game");
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(lock_is_free("game"));
    // Its own opens and closes of the file leave the lock in place.
    std::FILE* f = std::fopen("game", "r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(lock_is_free("game"));
  }
  EXPECT_TRUE(lock_is_free("game"));
  {
    const platform::FileLock lock("new game");  // created, to have something to lock
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(std::filesystem::is_regular_file("new game"));
  }
  // No lock on what is no regular file, and no wait for one.
  ASSERT_TRUE(kerbo::testing::make_pipe("pipe"));
  std::filesystem::create_directory("folder");
  for (const char* name : {"pipe", "folder", "no/such/folder/game"}) {
    const platform::FileLock lock(name);
    EXPECT_FALSE(lock.held()) << name;
  }
}

// An append goes in whole or not at all: one the file's size limit cuts in the middle leaves
// the file as it was, and says why; a missing file is created.
TEST(Platform, AppendWholeOrNotAtAll) {
  kerbo::ScratchDirectory dir;
  EXPECT_TRUE(platform::append_whole("game", "e2e4\n"));
  EXPECT_TRUE(platform::append_whole("game", "e7e5\n"));
  EXPECT_EQ(kerbo::ScratchDirectory::read("game"), "e2e4\ne7e5\n");
  EXPECT_FALSE(platform::append_whole("no/such/folder/game", "e2e4\n"));
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(platform::append_whole("folder", "e2e4\n"));

  // Room for 3 more bytes: the first write takes them, the next one fails.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  limit.rlim_cur = 13;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  errno = 0;
  const bool appended = platform::append_whole("game", "g1f3 {5/7}\n");
  const int why = errno;
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(appended);
  EXPECT_EQ(why, EFBIG);
  EXPECT_EQ(kerbo::ScratchDirectory::read("game"), "e2e4\ne7e5\n");
}

}  // namespace
