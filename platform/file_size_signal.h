// The signal that a write past the process's file-size limit raises (`ulimit -f`): its
// default action ends the process in the middle of the write. Every program lets it pass, so
// that such a write fails instead (EFBIG) and the writer can say so or do without it.
#pragma once

namespace kerbo::platform {

void ignore_file_size_signal();

}  // namespace kerbo::platform
