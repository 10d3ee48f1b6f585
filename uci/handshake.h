// The start of a UCI session: wait for "uci", answer with the engine's lines.
#pragma once

#include "core/build_config.h"

namespace kerbo {

// When the default 4096 KB table comes: before 5.17 with the first Hash option only;
// 5.17 and 5.18 right after the author line (and they set the default tablebase path
// up after the cache option's line); from 5.19 after "uciok".
enum class HandshakeTable { at_first_hash_option, after_author_line, after_uciok };
inline constexpr HandshakeTable kHandshakeTable = build::from(519)   ? HandshakeTable::after_uciok
                                                  : build::from(517) ? HandshakeTable::after_author_line
                                                                     : HandshakeTable::at_first_hash_option;

// Leaves quit_requested at 1 when no "uci" came; then nothing has been printed.
void uci_handshake();

}  // namespace kerbo
