# Reads the PGN of one match (kerbo against one opponent), checks how every game ended and
# prints kerbo's score with an Elo estimate and its 95% error bar. Exit status 1 when a game
# ended in kerbo's fault (time, illegal move, crash, hang) or was not finished, or when
# fewer games than asked for were saved. A game with an Unscored tag (the opponent died in
# it) counts for nothing, unless it ended in kerbo's fault all the same.
# awk -v games=N -v opponent=NAME [-v kerbo=NAME] -f match_result.awk FILE.pgn [UNSCORED.pgn]
# (kerbo: kerbo's name in the PGN, "Kerbo" by default). Kerbo plays White in the odd rounds
# and Black in the even ones, as run_match.sh seats it.

function finish_game(   text, ending, low, loser, kerbo_side, game) {
  if (!in_game) return
  in_game = 0
  if (unscored == "") ++played
  game = round != "" ? round : played
  text = moves
  ending = ""
  while (match(text, /\{[^}]*\}/)) {  # the last comment is the interface's reason
    ending = substr(text, RSTART + 1, RLENGTH - 2)
    text = substr(text, RSTART + RLENGTH)
  }
  if (kerbo == "") kerbo = "Kerbo"
  # Kerbo sits where the match seated it, White in the odd games: the opponent may be a
  # Kerbo too, so the names only confirm the seat.
  kerbo_side = game % 2 ? "white" : "black"
  if (!index(kerbo_side == "white" ? white : black, kerbo)) {
    if (index(kerbo_side == "white" ? black : white, kerbo))
      fault("game " game ": " (kerbo_side == "white" ? "White" : "Black") " is not kerbo, though the match seated it there")
    else
      fault("game " game ": kerbo plays neither side")
    return
  }
  low = tolower(ending)
  loser = result == "1-0" ? "black" : (result == "0-1" ? "white" : "")
  # A flag that falls against a bare king is a draw: the side named wins on time, so the
  # side whose flag fell is the other one.
  if (result == "1/2-1/2" && low ~ /^(white|black) wins on time but bare king/)
    loser = low ~ /^white/ ? "black" : "white"
  # So is a forfeit for an illegal move, or for falsely calling the other side's move one.
  # That text names no side, but the side at fault is the side to move: xboard keeps the
  # rejected move out of the game, and an engine is sent only moves it is to answer. (A false
  # claim of a result may follow the claimer's own move, so it stays a fault of no side.)
  if (result == "1/2-1/2" && low ~ /^(xboard: forfeit due to (illegal|invalid) move|false illegal-move claim).* but bare king$/)
    loser = side_to_move(moves)
  if (unscored != "") {
    # Whatever the opponent's death cut short, a fault of kerbo's before it still counts.
    if (low ~ /first chess program/ || (loser == kerbo_side && low ~ /time|illegal|exit|crash|abort|disconnect|forfeit|unexpected|stall|hung|error/))
      fault("game " game " (" unscored "): {" ending "}")
    else
      print "  game " game " not scored: {" ending "} " result " (" unscored ")"
    ++unscored_games
    return
  }
  if (result == "1/2-1/2") ++draws
  else if ((result == "1-0") == (kerbo_side == "white") && result != "*") ++wins
  else if (result != "*") ++losses
  if (result == "*") {
    fault("game " game " unfinished: {" ending "}")
  } else if (low ~ /time|illegal|exit|crash|abort|disconnect|forfeit|unexpected|stall|hung|error/) {
    if (loser != "" && loser != kerbo_side) {
      ++opponent_faults
      print "  game " game ": " opponent " at fault: {" ending "}"
    } else {
      fault("game " game ": {" ending "}")
    }
  } else if (low !~ /mate|stalemate|repetition|50-move|fifty|insufficient|material|resign|draw/) {
    fault("game " game " ended unexplained: {" ending "} " result)
  }
  ++ending_count[ending == "" ? "(none)" : ending]
}

# The side to move after the game's moves: the FEN tag's, or White's, and one turn a ply.
function side_to_move(text,   n, i, plies, token, field, side) {
  while (gsub(/\{[^}]*\}|\([^()]*\)/, " ", text)) {}  # comments, then variations inside out
  n = split(text, token, " ")
  plies = 0
  for (i = 1; i <= n; i++) {
    sub(/^[0-9]+\.+/, "", token[i])  # a move number, also one written against its move
    if (token[i] != "" && token[i] !~ /^(\$[0-9]+|1-0|0-1|1\/2-1\/2|\*)$/) ++plies
  }
  side = split(fen, field, " ") >= 2 && field[2] == "b" ? "black" : "white"
  if (plies % 2) side = side == "white" ? "black" : "white"
  return side
}

function fault(text) {
  ++faults
  print "  FAULT " text
}

function elo(p) { return -400 * log(1 / p - 1) / log(10) }

# The Elo of a score as signed whole points; a score of 0 or 1 has none.
function elo_text(p,   e) {
  if (p <= 0) return "-inf"
  if (p >= 1) return "+inf"
  e = elo(p)
  return sprintf("%+d", int(e + (e < 0 ? -0.5 : 0.5)))
}

/^\[Event / { finish_game(); in_game = 1; moves = ""; white = black = result = round = unscored = fen = ""; next }
/^\[FEN "/ { fen = $0; sub(/^\[FEN "/, "", fen); sub(/"\]$/, "", fen); next }
/^\[Round "/ { round = $0; sub(/^\[Round "/, "", round); sub(/"\]$/, "", round); next }
/^\[Unscored "/ { unscored = $0; sub(/^\[Unscored "/, "", unscored); sub(/"\]$/, "", unscored); next }
/^\[White "/ { white = $0; next }
/^\[Black "/ { black = $0; next }
/^\[Result "/ { result = $0; sub(/^\[Result "/, "", result); sub(/"\]$/, "", result); next }
/^\[/ { next }
{ moves = moves " " $0 }

END {
  finish_game()
  for (e in ending_count) print "  " ending_count[e] " x {" e "}"
  if (played < games) fault("only " played " of " games " games saved")
  n = wins + draws + losses
  if (n > 0) {
    p = (wins + draws / 2) / n
    var = (wins * (1 - p) ^ 2 + draws * (0.5 - p) ^ 2 + losses * p ^ 2) / n
    se = sqrt(var / n)
    lo = p - 1.96 * se; hi = p + 1.96 * se
    if (p <= 0) hi = 3 / n  # no points at all: the rule of three bounds the true score
    if (p >= 1) lo = 1 - 3 / n
    lo_text = elo_text(lo); hi_text = elo_text(hi); mid_text = elo_text(p)
    printf "%s vs %s: +%d =%d -%d of %d, score %.1f%% +/- %.1f%% (95%%), Elo %s [%s, %s]\n", \
      kerbo == "" ? "Kerbo" : kerbo, opponent, wins, draws, losses, n, 100 * p, 196 * se, mid_text, lo_text, hi_text
  }
  if (opponent_faults > 0) print "  (" opponent_faults " game(s) ended by " opponent "'s own fault)"
  if (unscored_games > 0) print "  (" unscored_games " game(s) not scored: " opponent " died in them)"
  exit faults > 0 ? 1 : 0
}
