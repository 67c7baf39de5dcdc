#!/usr/bin/env python3
"""End-to-end tests of cleave through a real X server, fcitx5 and the Tessel table.

Usage: cleave_e2e.py --build-dir BUILD CASE
Each case runs in its own Session (see harness.py); the CTest fixture
e2e_environment of tessel_e2e.py has checked the environment first.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (Failure, Session, Table, TESSEL_IM, US_LAYOUT,  # noqa: E402
                     check, wait_until)

MAIN_WINDOW = "frmMain"
TEST_WINDOW = "frmFcTest"
# Filler after the two words the case types: the text must be long enough to open.
FILLER = "，我们今天在课堂上一起练习分词输入，认真完成每一个词组。"


def typable_word(table, length):
    """(code, word): a word of `length` Han characters that its code alone
    brings up as the first candidate."""
    for code, words in table.candidates.items():
        word = words[0]
        if len(word) == length and all("\u4e00" <= c <= "\u9fff" for c in word):
            return code, word
    raise Failure(f"the table has no {length}-character word first under its code")


def start_cleave(s):
    cleave = s.start_program("cleave", [os.path.join(s.build_dir, "bin", "cleave")])
    cleave.wait_window(MAIN_WINDOW, timeout=30, opened=True)
    return cleave


def open_text(s, cleave, path):
    """文件 → 打开测试文件 → 选择文件 (the file dialog) → 打开文件."""
    cleave.click(TEST_WINDOW, "cmdFile")
    wait_until("the file menu to pop up", lambda: cleave.state()["popup"] == "mnuFile", 10)
    s.key("o")
    cleave.wait_window("frmOpenFile", opened=True)
    cleave.click("frmOpenFile", "cmdSelectFile")
    cleave.wait_window("QFileDialog", opened=True)
    cleave.wait_focus("fileNameEdit")
    # The name first, then its folder in front of it: while a typed name
    # matches entries, the dialog's completer pops up a list, and keys typed
    # while that list appears can be lost. No beginning of this order of
    # typing matches anything.
    folder, name = os.path.split(path)

    def name_box_reads(text):
        wait_until(f"{text} in the file name box",
                   lambda: cleave.control("QFileDialog", "fileNameEdit")["text"] == text, 10,
                   lambda: f"it reads {cleave.control('QFileDialog', 'fileNameEdit')['text']!r}")
    s.type_text(name)
    name_box_reads(name)
    s.key("Home")
    s.type_text(folder + "/")
    name_box_reads(path)
    s.key("Return")
    cleave.wait_window_gone("QFileDialog")
    wait_until("the text in the open dialog",
               lambda: cleave.control("frmOpenFile", "txtFileContent")["text"], 10)
    cleave.click("frmOpenFile", "cmdOpenFile")
    cleave.wait_window_gone("frmOpenFile", timeout=30)
    cleave.wait_window(TEST_WINDOW)


def display_cursor(cleave):
    return cleave.control(TEST_WINDOW, "mainText").get("cursor")


def type_code(s, cleave, code, cursor_after):
    """Types a code into the input box; presses Space when the code waits for
    a choice; waits until the test's cursor stands at cursor_after."""
    s.type_text(code)

    def settled():
        state = cleave.state()
        if display_cursor(cleave) == cursor_after:
            return "judged"
        if state["preeditWidget"] == "tmpText" and state["preedit"] == code:
            return "pending"
        return None
    if wait_until(f"the input method to take the code {code}", settled, 10) == "pending":
        s.key("space")
    wait_until(f"the cursor to reach {cursor_after}",
               lambda: display_cursor(cleave) == cursor_after, 10)


# --- cases -------------------------------------------------------------------

def case_typing_test(s):
    """分词测试: a text opened through the file dialog, typed by codes through
    fcitx5 (one word right, one wrong), F2's hint, the end and the result."""
    table = Table(s.build_dir)
    right_code, right_word = typable_word(table, 2)
    wrong_code, wrong_word = table.wrong_code(2, right_word)
    # The second word of the text differs from the wrong one in both characters.
    second = next(w for ws in table.candidates.values() for w in ws
                  if len(w) == 2 and all("\u4e00" <= c <= "\u9fff" for c in w)
                  and w[0] != wrong_word[0] and w[1] != wrong_word[1])
    text = right_word + second + FILLER
    path = os.path.join(s.work, "lianxi.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")

    s.start(numlock=True)
    cleave = start_cleave(s)
    cleave.click(MAIN_WINDOW, "Image1_0")
    cleave.wait_window(TEST_WINDOW, timeout=20, opened=True)
    open_text(s, cleave, path)
    shown = cleave.control(TEST_WINDOW, "mainText")
    check(shown["visible"] and shown["text"] == text,
          f"the display shows {shown['text']!r}, expected {text!r}")

    cleave.click(TEST_WINDOW, "CmdStartTest")
    cleave.wait_focus("tmpText")
    s.wait_input_method(TESSEL_IM)
    check(display_cursor(cleave) == 0, "the test did not start at the first character")
    s.log(f"test started, input method {TESSEL_IM}")
    # The status bar's right panel ticks every second (the clock, or the time
    # left of a timed test).
    ticks = [cleave.control(TEST_WINDOW, "StatusBar1_2")["text"]]

    # F2 on the first character: the code of the word that starts there.
    s.key("F2")
    hint = wait_until("the F2 hint in the status bar",
                      lambda: (t := cleave.control(TEST_WINDOW, "StatusBar1_1")["text"]) and t,
                      10)
    check(hint.startswith("'" + right_word[0]) and ("的编码为:" in hint or "没有'" in hint),
          f"the F2 hint reads {hint!r}")
    s.log(f"F2: {hint}")

    type_code(s, cleave, right_code, 2)
    s.log(f"code {right_code} ({right_word}) typed over {right_word}")
    type_code(s, cleave, wrong_code, 4)
    s.log(f"code {wrong_code} ({wrong_word}) typed over {second}")

    # The result counts whole seconds and shows no rates for a test shorter
    # than one: let the panel tick twice since the start before ending.
    def ticked_twice():
        text = cleave.control(TEST_WINDOW, "StatusBar1_2")["text"]
        if text != ticks[-1]:
            ticks.append(text)
        return len(ticks) >= 3
    wait_until("a second of test time", ticked_twice, 10)

    cleave.click(TEST_WINDOW, "CmdEndTest")
    cleave.wait_window("DlgResult", timeout=15)
    figures = {name: cleave.control("DlgResult", name)["text"]
               for name in ("lblTotal", "lblRgtRate", "lblTime")}
    s.log(f"result: {figures}")
    check(figures["lblTotal"] == str(len(text)),
          f"the result counts {figures['lblTotal']} characters, expected {len(text)}")
    check(figures["lblRgtRate"] == "50.00%",
          f"the result shows the correctness {figures['lblRgtRate']}, expected 50.00%")
    s.wait_input_method(US_LAYOUT)

    cleave.click("DlgResult", "cmdOK")
    cleave.wait_window_gone("DlgResult")
    window = cleave.wait_window(TEST_WINDOW)
    start = cleave.find_control(window, "CmdStartTest")
    check(start["enabled"], "开始测试 is not enabled again after the result")
    check(cleave.find_control(window, "mainText")["text"] == text, "the display text changed")

    cleave.click(TEST_WINDOW, "CmdQuit")
    cleave.wait_window_gone(TEST_WINDOW)
    cleave.wait_window(MAIN_WINDOW)
    cleave.assert_running()


CASES = {
    "typing_test": case_typing_test,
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
