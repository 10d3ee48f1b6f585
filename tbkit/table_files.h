// The registered table files: one open stream per class and side to move, read at an
// offset. No file is opened while probing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo::tbkit {

// Closes every file and clears the registered marks of the class table.
void forget_table_files();

// Looks for the files of every class not registered yet in directory and registers those
// that open. Answers the number registered.
int32_t register_table_files(const char* directory, std::size_t length);

// Reads up to count bytes of the file of (class_number, side) from offset; answers the
// number of bytes read, 0 when the file is not registered or cannot be read there.
std::size_t read_table_file(int32_t class_number, int32_t side, uint64_t offset, unsigned char* buffer,
                            std::size_t count);

// Number identifying (class_number, side) among the files, below kTableFileSlots.
inline constexpr int32_t kTableFileSlots = 2 * 111;
constexpr int32_t table_file_slot(int32_t class_number, int32_t side) { return class_number * 2 + side; }

}  // namespace kerbo::tbkit
