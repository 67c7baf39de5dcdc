#!/usr/bin/env python3
"""End-to-end tests of tessel and cleave on Wayland: sway, fcitx5, the Tessel table.

Usage: wayland_e2e.py --build-dir BUILD CASE
Each case runs in its own WaylandSession (see wayland_session.py): the programs
run natively on Wayland and are driven by the keyboard alone. The case
"environment" is the CTest fixture of the others: sway, the bus and fcitx5 with
the Tessel input method come up as the session's user.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import run_cases, Table, TESSEL_IM, check, wait_until  # noqa: E402
from wayland_session import WaylandSession, open_menu_entry, press_button  # noqa: E402
import cleave_e2e  # noqa: E402
import tessel_e2e  # noqa: E402
from tessel_e2e import DRILL, MAIN_WINDOW, ONE_CHAR_DRILL  # noqa: E402

# The menu entries of the two drills (训练(&T) → Tessel汉字训练(&B) → ...).
PHRASE_DRILL_MENU = ["QXBase", "VrxTestMenu_5"]    # 二字词组训练
ONE_CHAR_DRILL_MENU = ["QXBase", "VrxTestMenu_4"]  # 字二键简码


def start_drill(s, tessel, menu, window):
    """Opens a drill from the 训练 menu and starts it with Enter (the start
    button has the focus when the window opens)."""
    open_menu_entry(s, tessel, "t", menu, window)
    s.key("Return")
    tessel.wait_focus("Text1_0")
    s.wait_input_method(TESSEL_IM)
    s.log(f"{window} running, input method {TESSEL_IM}")


def case_environment(s):
    s.start()
    Table(s.build_dir)


def case_startup(s):
    """tessel starts on Wayland and finds the input method: no message."""
    s.start()
    tessel = tessel_e2e.open_main_window(s)
    messages = [w for w in tessel.state()["shown"] if w["class"] == "QMessageBox"]
    check(not messages, f"tessel showed messages at start-up: {messages}")
    tessel.assert_running()


def case_phrase_drill(s):
    """A phrase drill typed on the keypad through fcitx5 and judged."""
    table = Table(s.build_dir)
    s.start()
    tessel = tessel_e2e.open_main_window(s)
    start_drill(s, tessel, PHRASE_DRILL_MENU, DRILL)
    tessel_e2e.type_one_right(s, tessel, table, keypad=True)
    tessel.assert_running()


def case_tab_with_code_pending(s):
    """Tab with a code pending judges nothing on Wayland either. (Shift+Tab is
    left to the X11 case: wtype's virtual keyboard, with a keymap of its own
    making, holds Shift in a way fcitx5 does not see with the Tab that
    follows: it takes the key for Tab alone and commits the code.)"""
    table = Table(s.build_dir)
    s.start()
    tessel = tessel_e2e.open_main_window(s)
    start_drill(s, tessel, ONE_CHAR_DRILL_MENU, ONE_CHAR_DRILL)
    tessel_e2e.check_tab_with_code_pending(s, tessel, table, shift_tab=False)
    tessel.assert_running()


def case_cleave_typing_test(s):
    """cleave's typing test reached by the keyboard alone: the text opened
    through the file dialog, the test started, two words typed by their codes
    and judged (the test's cursor moves on word by word). The test is not
    ended: during a test Tab stays in the input box, and 结束测试 has no key."""
    table = Table(s.build_dir)
    (right_code, right_word), (wrong_code, wrong_word), second, path = \
        cleave_e2e.write_test_text(s, table)
    text = right_word + second + cleave_e2e.FILLER

    s.start()
    cleave = cleave_e2e.start_cleave(s)
    open_menu_entry(s, cleave, "s", ["mnuFcTest"], cleave_e2e.TEST_WINDOW)

    # 文件 → 打开测试文件 → 选择文件 (the file dialog) → 打开.
    press_button(s, cleave, cleave_e2e.TEST_WINDOW, "cmdFile")
    wait_until("the file menu to pop up", lambda: cleave.state()["popup"] == "mnuFile", 10)
    cleave.note_contexts()
    s.key("o")
    cleave.wait_window("frmOpenFile", opened=True)
    s.key("alt+s")
    cleave.wait_window("QFileDialog", opened=True)
    cleave.wait_focus("fileNameEdit")
    s.type_text(path)
    wait_until(f"{path} in the file name box",
               lambda: cleave.control("QFileDialog", "fileNameEdit")["text"] == path, 10)
    s.key("Return")
    cleave.wait_window_gone("QFileDialog")
    wait_until("the text in the open dialog",
               lambda: cleave.control("frmOpenFile", "txtFileContent")["text"], 10)
    s.key("alt+o")
    cleave.wait_window_gone("frmOpenFile", timeout=30)
    cleave.wait_window(cleave_e2e.TEST_WINDOW)
    check(cleave.control(cleave_e2e.TEST_WINDOW, "mainText")["text"] == text,
          "the test window does not show the text")

    press_button(s, cleave, cleave_e2e.TEST_WINDOW, "CmdStartTest")
    cleave.wait_focus("tmpText")
    s.wait_input_method(TESSEL_IM)
    cleave_e2e.type_code(s, cleave, right_code, 2)
    cleave_e2e.type_code(s, cleave, wrong_code, 4)
    s.log(f"{right_code} ({right_word}) and {wrong_code} ({wrong_word}) typed")

    cleave.assert_running()


CASES = {
    "environment": case_environment,
    "startup": case_startup,
    "phrase_drill": case_phrase_drill,
    "tab_with_code_pending": case_tab_with_code_pending,
    "cleave_typing_test": case_cleave_typing_test,
}


if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__, WaylandSession))
