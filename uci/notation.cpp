#include "uci/notation.h"

#include <cctype>
#include <cstring>

namespace kerbo {

namespace {

constexpr Square kA1 = 0, kE1 = 4, kH1 = 7, kA8 = 56, kE8 = 60, kH8 = 63;

PositionRecord fen_record;
char move_text[6];

bool on(const PositionRecord& r, Square s, char letter) { return r.board[s] == letter; }

// Per right WK, WQ, BK, BQ: whether its king and rook stand at home.
bool right_possible(const PositionRecord& r, int right) {
  switch (right) {
    case 0: return on(r, kE1, 'K') && on(r, kH1, 'R');
    case 1: return on(r, kE1, 'K') && on(r, kA1, 'R');
    case 2: return on(r, kE8, 'k') && on(r, kH8, 'r');
    default: return on(r, kE8, 'k') && on(r, kA8, 'r');
  }
}

}  // namespace

int32_t parse_square(const char* text) {
  if (text[0] < 'a' || text[0] > 'h') return -1;
  if (text[1] < '1' || text[1] > '8') return -1;
  return (text[1] - '1') * 8 + (text[0] - 'a');
}

MoveCode parse_move(const char* text) {
  const int32_t from = parse_square(text);
  if (from < 0) return 0;
  const int32_t to = parse_square(text + 2);
  if (to < 0) return 0;
  PieceType promotion = EMPTY;
  switch (text[4]) {
    case 'N': case 'n': promotion = KNIGHT; break;
    case 'B': case 'b': promotion = BISHOP; break;
    case 'R': case 'r': promotion = ROOK; break;
    case 'Q': case 'q': promotion = QUEEN; break;
    default: break;
  }
  return make_move_word(from, to, promotion);
}

int is_piece_letter(char c) { return c != '\0' && std::strchr("pnbrqkPNBRQK", c) != nullptr; }

void infer_castle_rights(PositionRecord& record) {
  for (int right = 0; right < 4; ++right)
    if (right_possible(record, right)) record.castle[right] = 1;
}

PositionRecord* parse_fen(const char* text) {
  PositionRecord& r = fen_record;
  std::memset(&r, 0, sizeof r);
  std::memset(r.board, ' ', sizeof r.board);

  // Placement, rank 8 first, up to the first blank.
  const char* p = text;
  int rank_start = 56;
  int files = 0;
  for (; *p != ' '; ++p) {
    const char c = *p;
    if (is_piece_letter(c)) {
      if (files >= 8) return nullptr;
      r.board[rank_start + files++] = c;
    } else if (c == '/') {
      if (files != 8 || rank_start == 0) return nullptr;
      rank_start -= 8;
      files = 0;
    } else if (c >= '1' && c <= '8') {
      files += c - '0';
    } else {
      return nullptr;  // any other character, the end of the text included
    }
  }

  ++p;  // the blank
  if (*p == 'w' || *p == 'W')
    r.side = 0;
  else if (*p == 'b' || *p == 'B')
    r.side = 1;
  else
    return nullptr;
  ++p;

  if (*p != ' ') {
    infer_castle_rights(r);
    return &r;
  }

  // Castling field; anything unexpected ends it and the rights come from the board.
  ++p;
  bool field_ended_cleanly = false;
  for (;; ++p) {
    const char c = *p;
    if (c == '-') continue;
    if (c == 'K') r.castle[0] = 1;
    else if (c == 'Q') r.castle[1] = 1;
    else if (c == 'k') r.castle[2] = 1;
    else if (c == 'q') r.castle[3] = 1;
    else {
      field_ended_cleanly = c == ' ';
      break;
    }
  }
  if (field_ended_cleanly) {
    const int32_t ep = parse_square(p + 1);
    if (ep >= 16 && ep <= 47) r.ep_square = static_cast<uint32_t>(ep);
  } else {
    infer_castle_rights(r);
  }

  for (int right = 0; right < 4; ++right)
    if (!right_possible(r, right)) r.castle[right] = 0;
  return &r;
}

char promotion_letter(MoveCode move) {
  switch (move_promotion(move)) {
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    default: return '\0';
  }
}

const char* move_to_text(MoveCode move) {
  if (move == 0) {  // the protocol's null move; "a1a1" reads as a broken move
    std::memcpy(move_text, "0000", 5);
    return move_text;
  }
  const Square from = move_from(move);
  const Square to = move_to(move);
  move_text[0] = static_cast<char>('a' + file_of(from));
  move_text[1] = static_cast<char>('1' + rank_of(from));
  move_text[2] = static_cast<char>('a' + file_of(to));
  move_text[3] = static_cast<char>('1' + rank_of(to));
  // Lower case, as the protocol writes it (client libraries refuse "e7e8Q").
  move_text[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(promotion_letter(move))));
  move_text[5] = '\0';
  return move_text;
}

}  // namespace kerbo
