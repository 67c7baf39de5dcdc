#!/usr/bin/env python3
"""End-to-end tests of tessel through a real X server, fcitx5 and the Tessel table.

Usage: tessel_e2e.py --build-dir BUILD CASE
Each case runs in its own Session (see harness.py). The case "environment" is
the CTest fixture that the others require: it checks that Xvfb, the bus and
fcitx5 with the Tessel input method come up, and keeps a readable copy of the
compiled table for the others.
"""

import argparse
import contextlib
import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (Failure, Session, Table, TESSEL_IM, US_LAYOUT,  # noqa: E402
                     check, result_rows, wait_until)

MAIN_WINDOW = "frmmain"  # the large window set: the X screen is 1024 pixels wide
DRILL = "Frmcizu2800"     # 二字词组训练 in the large window set
DRILL_ITEM = "ImageTrain_6"
EXERCISE = "二字词组训练"
GAME = "Frmplay1000"      # 小键盘游戏 in the large window set
GAME_ITEM = "LblPad_1"
GAME_EXIT_QUESTION = "是否退出正在进行的小键盘游戏？"
IME_MISSING = "本计算机未安装Tessel输入法对应版本"


def tally(correct, total):
    return f"正确/总计: {correct} / {total}字"


def open_main_window(s):
    tessel = s.start_tessel()
    tessel.wait_window(MAIN_WINDOW, timeout=30, opened=True)
    return tessel


def open_phrase_drill(s, tessel):
    """Opens 二字词组训练 from its picture in the training section, as a learner does."""
    tessel.click(MAIN_WINDOW, "ImgTrain")
    wait_until("the training items to show",
               lambda: tessel.control(MAIN_WINDOW, DRILL_ITEM)["visible"], 10)
    tessel.click(MAIN_WINDOW, DRILL_ITEM)
    window = tessel.wait_window(DRILL, timeout=20, opened=True)
    s.log(f"{DRILL} open")
    return window


def start_run(s, tessel):
    tessel.click(DRILL, "CmdStart")
    tessel.wait_focus("Text1_0")
    s.wait_input_method(TESSEL_IM)
    s.log("run started, input method " + TESSEL_IM)


def slot(tessel, i):
    """(target, code) of page slot i: the label's text and its tool tip."""
    label = tessel.control(DRILL, f"Label3_{i}")
    return label["text"], label.get("toolTip", "")


def answer(s, tessel, i, code, keypad=False):
    """Types a code into box i; presses Space when the code waits for a choice.

    A code either commits by itself (the box is judged and loses the focus) or
    waits in the input method's composition; which one is the input method's
    business, so the harness waits for either and only then decides."""
    box = f"Text1_{i}"
    tessel.wait_focus(box)
    if keypad:
        s.type_keypad(code)
    else:
        s.type_text(code)

    def settled():
        state = tessel.state()
        if state["focus"] != box:
            return "committed"
        if state["preeditWidget"] == box and state["preedit"] == code:
            return "pending"
        return None
    if wait_until(f"the input method to take the code {code} in {box}", settled, 10) == \
            "pending":
        s.key("space")
    wait_until(f"{box} to be judged", lambda: tessel.state()["focus"] != box, 10)


def check_judged(tessel, i, text, wrong, correct, total):
    box = tessel.control(DRILL, f"Text1_{i}")
    check(box["text"] == text, f"Text1_{i} holds {box['text']!r}, expected {text!r}")
    marked = box.get("props", {}).get("wrong", False)
    check(marked == wrong, f"Text1_{i} ({text}) was judged {'wrong' if marked else 'right'}")
    status = tessel.control(DRILL, "StatusBar1_2")["text"]
    check(status == tally(correct, total), f"the tally reads {status!r}, expected "
                                           f"{tally(correct, total)!r}")


def type_one_right(s, tessel, table, keypad=False):
    """Answers box 0 with a wrong word, then boxes in turn until one target is
    the first candidate of its code, which is typed by its code and must be
    judged right. Returns (slot judged right, correct, total)."""
    target, code = slot(tessel, 0)
    check(target and code, f"box 0 has no target or code: {target!r} {code!r}")
    wrong_code, wrong_word = table.wrong_code(len(target), target)
    answer(s, tessel, 0, wrong_code, keypad)
    correct, total = 0, len(target)
    check_judged(tessel, 0, wrong_word, True, correct, total)
    s.log(f"wrong code {wrong_code} ({wrong_word}) for {target}: judged wrong")

    for i in range(1, 12):
        target, code = slot(tessel, i)
        total += len(target)
        if table.first_candidate(code) == target:
            answer(s, tessel, i, code, keypad)
            correct += len(target)
            check_judged(tessel, i, target, False, correct, total)
            s.log(f"code {code} for {target}: judged right")
            return i, correct, total
        # Not reachable by its code and Space alone: answered wrongly too.
        wrong_code, wrong_word = table.wrong_code(len(target), target)
        answer(s, tessel, i, wrong_code, keypad)
        check_judged(tessel, i, wrong_word, True, correct, total)
    raise Failure("no target among the first boxes is the first candidate of its code")


def items_in_view(tessel):
    """(index, code) of the game's items on the playfield, lowest index first.
    The items are painted, not controls: the playfield lists them in its
    property itemsInView ("index:code ...")."""
    listed = tessel.control(GAME, "Picture3").get("props", {}).get("itemsInView", "")
    return [(int(i), code) for i, code in (item.split(":") for item in listed.split())]


def message_box(tessel, text):
    """The message box showing `text`, or None."""
    for window in tessel.state()["windows"]:
        if window["class"] == "QMessageBox" and text in window.get("text", ""):
            return window
    return None


def click_standard_button(s, box, standard):
    button = next(b for b in box["buttons"] if b["standard"] == standard)
    s.click_at(button["rect"])


# --- cases -------------------------------------------------------------------

def case_environment(s):
    s.start(numlock=True)
    Table(s.build_dir)


def case_startup(s):
    """tessel starts, finds the input method, and warns only when it is missing."""
    s.start(numlock=True)
    tessel = open_main_window(s)
    state = tessel.state()
    messages = [w for w in state["shown"] if w["class"] == "QMessageBox"]
    check(not messages, f"tessel showed messages at start-up: {messages}")
    tessel.assert_running()

    # The same check sees the warning when the input method is not installed:
    # a second copy with its own empty data and runtime folders.
    bare = os.path.join(s.work, "bare")
    bare_tessel = s.start_program("tessel-bare", [os.path.join(s.build_dir, "bin", "tessel")], {
        "XDG_DATA_HOME": os.path.join(bare, "share"),
        "XDG_RUNTIME_DIR": os.path.join(bare, "run")})

    def warned():
        return [w for w in bare_tessel.state()["shown"]
                if w["class"] == "QMessageBox" and IME_MISSING in w.get("text", "")]
    wait_until("the missing-input-method warning of the copy without it", warned, 30)


def case_phrase_drill(s):
    """A phrase drill typed through fcitx5: judging, hint, end, result, layout."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    rows_before = result_rows(data)
    open_phrase_drill(s, tessel)
    start_run(s, tessel)

    right_slot, correct, total = type_one_right(s, tessel, table)

    # F2 shows the current target's code while it is held.
    current = right_slot + 1
    target, code = slot(tessel, current)
    tessel.wait_focus(f"Text1_{current}")
    s.key_down("F2")
    try:
        def hint_shown():
            hint = tessel.control(DRILL, "TxtHelp")
            status = tessel.control(DRILL, "StatusBar1_1")["text"]
            return hint["visible"] and hint["text"] == code and \
                status.startswith(target) and status.endswith(code)
        wait_until(f"the F2 hint {code} for {target}", hint_shown, 10)
    finally:
        s.key_up("F2")
    wait_until("the hint to go when F2 is released",
               lambda: not tessel.control(DRILL, "TxtHelp")["visible"], 10)

    # "结束" ends the run once the clock has ticked; the result window stores one row.
    wait_until("the clock to tick",
               lambda: tessel.control(DRILL, "StatusBar1_4")["text"] not in ("", "10:00"), 10)
    tessel.click(DRILL, "Command1")
    tessel.wait_window("FrmResult", timeout=15, opened=True)
    percent = f"{correct * 100 // total}%"
    label = tessel.control("FrmResult", "Label1")["text"]
    check(label.endswith(percent), f"the result window shows {label!r}, expected {percent}")
    rows = wait_until("one new row in resultDB.dat",
                      lambda: (r := result_rows(data)) and len(r) > len(rows_before) and r, 10)
    check(len(rows) == len(rows_before) + 1,
          f"resultDB.dat gained {len(rows) - len(rows_before)} rows, expected 1")
    check(rows[-1][0] == EXERCISE and rows[-1][1] == percent,
          f"the new row is {rows[-1]}, expected {EXERCISE} with {percent}")
    tessel.click("FrmResult", "Command1")
    tessel.wait_window_gone("FrmResult")
    tessel.wait_window(DRILL)

    # Back on the US layout: fcitx5 says so for the drill window, and digits
    # typed into its time box arrive as digits.
    tessel.click(DRILL, "TxtTime")
    tessel.wait_focus("TxtTime")
    s.wait_input_method(US_LAYOUT)
    s.type_text("7")
    wait_until("the digit 7 in the time box",
               lambda: tessel.control(DRILL, "TxtTime")["text"] == "7", 10)
    check(len(result_rows(data)) == len(rows_before) + 1, "resultDB.dat changed again")

    tessel.click(DRILL, "Command4")
    tessel.wait_window_gone(DRILL)
    tessel.wait_window(MAIN_WINDOW)
    tessel.assert_running()


def case_keypad_drill(s):
    """With NumLock off, the training item turns it on, and codes typed on the
    keypad reach the drill's boxes through the input method."""
    table = Table(s.build_dir)
    s.start(numlock=False)
    tessel = open_main_window(s)
    open_phrase_drill(s, tessel)
    check(s.numlock(), "opening the drill from its picture did not turn NumLock on")
    start_run(s, tessel)
    type_one_right(s, tessel, table, keypad=True)
    tessel.assert_running()


def case_keypad_box(s):
    """A digit answer box takes keypad digits with NumLock on and off."""
    s.start(numlock=True)
    probe = s.start_program("keypad-box", [os.path.join(s.build_dir, "tests", "e2e_keypad_box")])
    probe.wait_window("KeypadBox")
    probe.wait_focus("Text1")

    def box_reads(text):
        wait_until(f"the box to read {text}",
                   lambda: probe.control("KeypadBox", "Text1")["text"] == text, 10)

    s.type_keypad("1234567890")
    box_reads("1234567890")
    s.set_numlock(False)
    s.type_keypad("0987654321")
    box_reads("12345678900987654321")
    probe.assert_running()


def case_close_half_typed(s):
    """Closing a drill while a code is half typed: no crash, whether or not the
    exit question comes."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)

    def close_with_pending_code(box):
        tessel.wait_focus(box)
        s.type_text("32")
        wait_until("the code 32 to wait in the input method",
                   lambda: tessel.state()["preedit"] == "32", 10)
        # The window's close button (the window manager's): a click on a drill
        # button while a code is pending is a known fault of its own.
        s.close_window(tessel.window(DRILL)["winId"])

        def closed_or_asked():
            state = tessel.state()
            if not tessel.find_window(state, DRILL):
                return "closed"
            if any(w["class"] == "QMessageBox" for w in state["windows"]):
                return "asked"
            return None
        outcome = wait_until("the drill to close or ask", closed_or_asked, 15)
        s.log(f"closed with the code 32 pending in {box}: {outcome}")
        if outcome == "asked":
            question = next(w for w in tessel.state()["windows"] if w["class"] == "QMessageBox")
            yes = next(b for b in question["buttons"] if b["standard"] == "Yes")
            s.click_at(yes["rect"])
        tessel.wait_window_gone(DRILL, timeout=15)
        tessel.wait_window(MAIN_WINDOW)
        # A round trip through fcitx5 and through tessel's event loop: a late
        # commit into the closed window has arrived by now.
        s.current_input_method()
        tessel.state()
        tessel.assert_running()

    # Nothing judged yet: the drill closes at once.
    open_phrase_drill(s, tessel)
    start_run(s, tessel)
    close_with_pending_code("Text1_0")

    # After an answer: the exit question comes and is answered Yes.
    open_phrase_drill(s, tessel)
    start_run(s, tessel)
    target, _ = slot(tessel, 0)
    wrong_code, _ = table.wrong_code(len(target), target)
    answer(s, tessel, 0, wrong_code)
    close_with_pending_code("Text1_1")


def progress_rows(data_folder):
    """The per-item record: (exercise, target, code, correct) oldest first."""
    path = os.path.join(data_folder, "progress.db")
    if not os.path.exists(path):
        return []
    with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
        return db.execute("SELECT exercise, target, code, correct FROM itemRecord "
                          "ORDER BY id").fetchall()


def screenshot(s, name):
    """Keeps a picture of the screen in $TESSEL_E2E_SHOTS, when it is set."""
    folder = os.environ.get("TESSEL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-display", s.display, "-window", "root",
                        os.path.join(folder, f"{name}.png")], env=s.env, timeout=15, check=False)


def case_progress(s):
    """A run's targets reach the per-item record, the history shows its chart,
    and the weak-items window drills the missed targets."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    open_phrase_drill(s, tessel)
    start_run(s, tessel)
    page = [slot(tessel, i) for i in range(12)]
    right_slot, _, _ = type_one_right(s, tessel, table)
    wait_until("the clock to tick",
               lambda: tessel.control(DRILL, "StatusBar1_4")["text"] not in ("", "10:00"), 10)
    tessel.click(DRILL, "Command1")
    tessel.wait_window("FrmResult", timeout=15, opened=True)
    expected = [(EXERCISE, target, code, int(i == right_slot))
                for i, (target, code) in enumerate(page[:right_slot + 1])]
    rows = wait_until("the run's targets in progress.db",
                      lambda: (r := progress_rows(data)) and len(r) >= len(expected) and r, 10)
    check(rows == expected, f"progress.db holds {rows}, expected {expected}")
    tessel.click("FrmResult", "Command1")
    tessel.wait_window_gone("FrmResult")

    tessel.click(DRILL, "cmdView")
    tessel.wait_window("frmHistory", timeout=15, opened=True)
    check(tessel.control("frmHistory", "chtProgress")["visible"], "the chart is not shown")
    screenshot(s, "history")
    tessel.click("frmHistory", "Command1")
    tessel.wait_window_gone("frmHistory")
    tessel.click(DRILL, "Command4")
    tessel.wait_window_gone(DRILL)
    tessel.wait_window(MAIN_WINDOW)

    # 训练 → 薄弱字词, the menu's last entry.
    s.key("alt+t")
    s.key("Up")
    s.key("Return")
    tessel.wait_window("frmWeakItems", timeout=15, opened=True)
    screenshot(s, "weak-items")
    tessel.click("frmWeakItems", "cmdDrill")
    tessel.wait_window("frmWeakDrill", timeout=15, opened=True)
    tessel.click("frmWeakDrill", "CmdStart")
    tessel.wait_focus("Text1_0")
    missed = {target for _, target, _, correct in expected if not correct}
    first = tessel.control("frmWeakDrill", "Label3_0")["text"]
    check(first in missed, f"the weak-items drill starts with {first!r}, not one of {missed}")
    screenshot(s, "weak-drill")
    tessel.click("frmWeakDrill", "Command4")
    tessel.wait_window_gone("frmWeakDrill")
    tessel.click("frmWeakItems", "cmdExit")
    tessel.wait_window_gone("frmWeakItems")
    tessel.assert_running()


def case_keypad_game(s):
    """The keypad game with real keys: an item's code typed on the keypad with
    NumLock on and off and on the main keyboard, ended with "*", "/" or Space,
    scores 2 each; Space on the empty box does nothing and Enter empties the
    box; the exit question; nothing is stored."""
    s.start(numlock=False)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    rows_before = result_rows(data)
    tessel.click(MAIN_WINDOW, "ImgPad")
    wait_until("the keypad items to show",
               lambda: tessel.control(MAIN_WINDOW, GAME_ITEM)["visible"], 10)
    tessel.click(MAIN_WINDOW, GAME_ITEM)
    game = tessel.wait_window(GAME, timeout=20, opened=True)
    check(game["title"] == "小键盘游戏", f"the game window is titled {game['title']!r}")
    check(s.numlock(), "opening the game from its picture did not turn NumLock on")

    # The answer box takes no input method (codes are digits): fcitx5 keeps
    # the game window on the US layout, and the digits typed below reach the
    # box as they are.
    tessel.click(GAME, "CmdStart")
    tessel.wait_focus("Text1")
    s.wait_input_method(US_LAYOUT)
    s.log("game started, keyboard " + US_LAYOUT)

    def answer(typer, terminator, score):
        # The newest item in view has the longest way to fall.
        items = wait_until("an item on the playfield", lambda: items_in_view(tessel), 15)
        index, code = items[-1]
        # The first item in view with this code is the one that goes.
        first = next(i for i, c in items if c == code)
        typer(code)
        s.key(terminator)
        wait_until(f"the score to read {score} after {code} and {terminator}",
                   lambda: tessel.control(GAME, "LblMark")["text"] == str(score), 10)
        box = tessel.control(GAME, "Text1")["text"]
        check(box == "", f"the answer box holds {box!r} after {terminator}")
        check(first not in (i for i, _ in items_in_view(tessel)),
              f"item {first} ({code}) is still on the playfield after its answer")
        s.log(f"item {index} ({code}) answered with {terminator}: score {score}")

    answer(s.type_keypad, "KP_Multiply", 2)
    s.set_numlock(False)
    answer(s.type_keypad, "KP_Divide", 4)
    s.set_numlock(True)
    answer(s.type_text, "space", 6)

    # Space on the empty box does nothing; Enter empties the box without an
    # answer. The digit typed after Space shows that the game has taken the
    # Space (the X server hands keys over in order) before the box is read.
    s.key("space")
    s.type_text("9")
    wait_until("the box to read 9 after Space and 9",
               lambda: tessel.control(GAME, "Text1")["text"] == "9", 10,
               lambda: f"it reads {tessel.control(GAME, 'Text1')['text']!r}")
    check(tessel.control(GAME, "LblMark")["text"] == "6", "Space on the empty box scored")
    s.key("Return")
    wait_until("Enter to empty the box", lambda: tessel.control(GAME, "Text1")["text"] == "", 10)
    check(tessel.control(GAME, "LblMark")["text"] == "6", "Enter scored")

    # Leaving asks; No goes back to the game with the keyboard in the box.
    tessel.click(GAME, "CmdEnd")
    question = wait_until("the exit question", lambda: message_box(tessel, GAME_EXIT_QUESTION),
                          10)
    click_standard_button(s, question, "No")
    wait_until("the exit question to close",
               lambda: not message_box(tessel, GAME_EXIT_QUESTION), 10)
    tessel.wait_window(GAME)
    tessel.wait_focus("Text1")
    check(tessel.control(GAME, "cmdpause")["enabled"], "the game is no longer running")
    tessel.click(GAME, "CmdEnd")
    question = wait_until("the exit question", lambda: message_box(tessel, GAME_EXIT_QUESTION),
                          10)
    click_standard_button(s, question, "Yes")
    tessel.wait_window_gone(GAME, timeout=15)
    tessel.wait_window(MAIN_WINDOW)
    check(len(result_rows(data)) == len(rows_before), "the game stored a result")
    tessel.assert_running()


CASES = {
    "environment": case_environment,
    "startup": case_startup,
    "phrase_drill": case_phrase_drill,
    "keypad_drill": case_keypad_drill,
    "keypad_box": case_keypad_box,
    "close_half_typed": case_close_half_typed,
    "progress": case_progress,
    "keypad_game": case_keypad_game,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--budget", type=int, default=120,
                        help="seconds before the case is stopped as failed")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    try:
        with Session(args.case, args.build_dir, args.budget) as s:
            CASES[args.case](s)
    except Failure as e:
        print(f"FAIL {args.case}: {e}", flush=True)
        return 1
    print(f"PASS {args.case}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
