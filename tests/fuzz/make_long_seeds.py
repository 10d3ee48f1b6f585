#!/usr/bin/env python3
"""Writes the seeds that reach past each reader's length limit, into tests/fuzz/corpus/.

libFuzzer grows an input from its seeds a few bytes at a time: without a seed past a
reader's limit, a campaign never makes a line, word or file too long for it. Each seed is
a session that goes on after its long part, so that what follows it runs too. Where a
reader that handed out the cut-off rest of a long line as a line of its own would act on
it, that rest begins with something the session would show ("quit", a result, a move).
Each seed stays within its target's max_len (tests/fuzz/targets.txt).

    tests/fuzz/make_long_seeds.py    (then commit the files it wrote)
"""
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"

# Knights out and back: legal from the start position for as long as it is repeated.
SHUFFLE = ["g1f3", "g8f6", "f3g1", "f6g8"]


def moves_of_length(length, first=0):
    """Shuffle moves, each with a blank after it, padded with blanks to `length` characters."""
    text = ""
    i = first
    while len(text) + 5 <= length:
        text += SHUFFLE[i % 4] + " "
        i += 1
    return text.ljust(length)


def write(target, name, data):
    path = CORPUS / target / name
    path.write_bytes(data if isinstance(data, bytes) else data.encode())
    print(f"{path.relative_to(CORPUS.parent.parent.parent)}: {path.stat().st_size} bytes")


def commands():
    # The command reader takes 16383 characters a line, one more is dropped whole (its rest,
    # "quit", is no line of its own; a dropped "position" leaves none). The longest line that
    # fits: nearly as many plies as the game record holds (2044 of 2047), and blanks.
    room = 16383
    head = "position startpos moves "
    longest = (head + " ".join(SHUFFLE * 511)).ljust(room)
    too_long = head + moves_of_length(room - len(head)) + "quit"
    write("commands", "longest_line_and_one_too_long", "\n".join([
        "uci", "isready", longest, "go depth 1",
        "position startpos moves e2e4 e7e5 g1f3", too_long, "isready", "go depth 1",
        "position startpos moves e2e4 e7e5 g1f3", "go depth 1", "quit", ""]))


def console_words():
    # The console's word reader takes 1023 characters a word and passes over a longer one.
    room = 1023
    longest = ("e2e4" * 256)[:room]
    too_long = ("d2d4" * 256)[:room] + "e2e4"  # its last four characters are no word of their own
    write("console_words", "longest_word_and_one_too_long", "\n".join([
        "level 40 1", "time 6000", longest, "time 5900", too_long, "time 5800", "d2d4",
        "time 5700", "g1f3", ""]))


def game_file():
    # "gam" reads 255 characters a line, the file match 511: the rest of a longer line is
    # passed over. A move line as the match writes it, with a long principal variation; at
    # 255 a move and at 511 a result, which a reader that split the line would take.
    head = "e7e5     -15= 0:01 0:59 Kerbo e7e5 "
    line = head + moves_of_length(255 - len(head))
    line += "g1f3 " + moves_of_length(511 - len(line) - 5, 1)
    line += "1-0 {-15/59000}"
    assert line[255:259] == "g1f3" and line[511:514] == "1-0"
    write("game_file", "line_past_both_readers", "\n".join(["e2e4", line, "g1f3", "b8c6", "f1c4", ""]))


def settings():
    # The programs read the first 64 KB of Kerbo.ini. Keys, remarks to the edge of that, a
    # tablebase path cut by it (its closing quote unread), and keys past it, unread.
    limit = 64 * 1024
    text = "SIZE_HT=16\nDRAW_VALUE=-10\n"
    remark = "; remarks between the keys, as long as a line may be " + "." * 180 + "\n"
    path_at = limit - 12  # the path's quote opens 4 bytes before the edge
    while len(text) + len(remark) + 2 <= path_at:
        text += remark
    text += ";" + "." * (path_at - len(text) - 2) + "\n"
    text += 'PATH_TB="c:\\tables\\nalimov"\n'
    assert text.index('"') < limit < text.rindex('"')
    text += "ENABLE_BOOK=FALSE\nLOG=TRUE\nSIZE_HT=99\n"
    write("settings", "keys_past_the_64_kb_read", text)


def xboard_commands():
    # The xboard reader takes 4095 characters a line and drops a longer one: one beginning
    # with a legal move, whose rest is "quit", between the moves of a game.
    room = 4095
    too_long = moves_of_length(room) + "quit"
    write("xboard_commands", "line_too_long_between_moves", "\n".join([
        "xboard", "new", "force", "e2e4", "e7e5", too_long, "g1f3", "b8c6", "white", "time 3000", "otim 3000", "go",
        "quit", ""]))


if __name__ == "__main__":
    commands()
    console_words()
    game_file()
    settings()
    xboard_commands()
