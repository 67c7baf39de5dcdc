#!/usr/bin/env python3
"""End-to-end tests of tessel through a real X server, fcitx5 and the Tessel table.

Usage: tessel_e2e.py --build-dir BUILD CASE
Each case runs in its own Session (see harness.py). The case "environment" is
the CTest fixture that the others require: it checks that Xvfb, the bus and
fcitx5 with the Tessel input method come up, and keeps a readable copy of the
compiled table for the others.
"""

import contextlib
import os
import re
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (run_cases, KEYPAD_KEYCODES, Failure, Table, TESSEL_IM,  # noqa: E402
                     US_LAYOUT, check, result_rows, wait_until)
from harness import (answer_message, click_standard_button, file_dialog,  # noqa: E402
                     message_box, save_in_file_dialog, screenshot)

MAIN_WINDOW = "frmmain"  # the large window set: the X screen is 1024 pixels wide
DRILL = "Frmcizu2800"     # 二字词组训练 in the large window set
DRILL_ITEM = "ImageTrain_6"
EXERCISE = "二字词组训练"
GAME = "Frmplay1000"      # 小键盘游戏 in the large window set
GAME_ITEM = "LblPad_1"
GAME_EXIT_QUESTION = "是否退出正在进行的小键盘游戏？"
IME_MISSING = "本计算机未安装Tessel输入法对应版本"
ARTICLE = "Frmtest1000"       # 文章测试 in the large window set
ARTICLE_ITEM = "IconTest_0"
ARTICLE_EXERCISE = "Tessel文章测试"


def tally(correct, total):
    return f"正确/总计: {correct} / {total}字"


def open_main_window(s):
    tessel = s.start_tessel()
    tessel.wait_window(MAIN_WINDOW, timeout=30, opened=True)
    return tessel


def open_exercise(s, tessel, section, item, form):
    """Opens an exercise from its picture in a section of the main window, as a
    learner does."""
    tessel.click(MAIN_WINDOW, section)
    wait_until(f"the items of {section} to show",
               lambda: tessel.control(MAIN_WINDOW, item)["visible"], 10)
    tessel.click(MAIN_WINDOW, item)
    window = tessel.wait_window(form, timeout=20, opened=True)
    s.log(f"{form} open")
    return window


def open_phrase_drill(s, tessel):
    """Opens 二字词组训练 from its picture in the training section."""
    return open_exercise(s, tessel, "ImgTrain", DRILL_ITEM, DRILL)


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


def check_result(tessel, data, rows_before, exercise, percent, window):
    """The result window shows the percentage and stores exactly one row with
    it; its OK button closes it and returns to `window`."""
    label = tessel.control("FrmResult", "Label1")["text"]
    check(label.endswith(percent), f"the result window shows {label!r}, expected {percent}")
    rows = wait_until("one new row in resultDB.dat",
                      lambda: (r := result_rows(data)) and len(r) > len(rows_before) and r, 10)
    check(len(rows) == len(rows_before) + 1,
          f"resultDB.dat gained {len(rows) - len(rows_before)} rows, expected 1")
    check(rows[-1][0] == exercise and rows[-1][1] == percent,
          f"the new row is {rows[-1]}, expected {exercise} with {percent}")
    tessel.click("FrmResult", "Command1")
    tessel.wait_window_gone("FrmResult")
    tessel.wait_window(window)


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
    check_result(tessel, data, rows_before, EXERCISE, f"{correct * 100 // total}%", DRILL)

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


def case_quick_start(s):
    """Enter pressed the moment the drill shows starts the run on the Tessel
    input method, before fcitx5 has heard of the drill window: the codes
    typed at once are converted. Run by hand, not by CTest: fcitx5's Qt
    module at times leaves the new window unfocused in fcitx5 until the
    first key, and then the switch can only follow that key."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    tessel.click(MAIN_WINDOW, "ImgTrain")
    wait_until("the items of ImgTrain to show",
               lambda: tessel.control(MAIN_WINDOW, DRILL_ITEM)["visible"], 10)
    tessel.click(MAIN_WINDOW, DRILL_ITEM)
    tessel.wait_window(DRILL, timeout=20)
    s.key("Return")
    tessel.wait_focus("Text1_0")
    s.wait_input_method(TESSEL_IM)
    type_one_right(s, tessel, table)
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
        # The window's close button (the window manager's); the drill's own
        # buttons are clicked with a code pending in buttons_and_stray_keys.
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


# --- code-book maintenance -------------------------------------------------------

GRID = "frmmaint"
ENTRY = "frmAddmb"
BATCH = "frmmaintcmd"
FIRST_BOOK = "少于四码汉字"


def book_rows(data_folder, table):
    """(number, code, text) of a code book in stored order."""
    path = os.path.join(data_folder, "qxdb.dat")
    with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
        return db.execute(f"SELECT number, bianma, wenzhi FROM {table} ORDER BY rowid").fetchall()


def open_file_menu_item(s, tessel, downs, window):
    """Opens an entry of the "文件(&F)" menu with the keyboard: Alt+F, Down
    `downs` times from the first entry, Return."""
    tessel.note_contexts()
    s.key("alt+f")
    s.key(*(["Down"] * downs), "Return")
    return tessel.wait_window(window, timeout=15, opened=True)


def click_when_enabled(tessel, window, name):
    """Clicks a button once the window has enabled it (a choice made just
    before enables it as the program takes the choice in)."""
    wait_until(f"{window}.{name} to be enabled",
               lambda: tessel.control(window, name)["enabled"], 10)
    tessel.click(window, name)


def choose_list_row(s, tessel, window, row):
    """Chooses a row of the batch window's List1 with the keyboard."""
    tessel.click(window, "List1")
    tessel.wait_focus("List1")
    s.key("Home", *(["Down"] * row))


def open_in_file_dialog(s, tessel, name):
    """Picks a file of the home folder in the open dialog by typing its name
    in the file list (typed into the name box, a key can go to the
    completer's popup while it opens) and presses Return."""
    dialog = wait_until("the open dialog", lambda: file_dialog(tessel), 10)
    view = next(c["name"] for c in dialog["controls"]
                if c["name"] in ("treeView", "listView") and c["visible"])
    tessel.click(dialog["name"], view)
    tessel.wait_focus(view)
    s.type_text(os.path.splitext(name)[0])
    wait_until(f"the open dialog to pick {name}",
               lambda: tessel.control(dialog["name"], "fileNameEdit")["text"] == name, 10)
    s.key("Return")
    wait_until("the open dialog to close", lambda: file_dialog(tessel) is None, 10)


def case_codebook_editor(s):
    """A teacher adds an entry in 管理码本: the code box takes plain digits while
    the Tessel input method is on, the text is typed through it; "储  存"
    writes the row to qxdb.dat with the next number."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    # The window opens on the first book, 少于四码汉字 (table less4): one
    # character with a code of one to three digits.
    before = book_rows(data, "less4")
    known = {(code, text) for _, code, text in before}
    code, word = next((c, w[0]) for c, w in sorted(table.candidates.items())
                      if len(c) == 3 and len(w[0]) == 1 and (c, w[0]) not in known)
    s.log(f"less4 holds {len(before)} rows; adding {code} {word}")

    open_file_menu_item(s, tessel, 1, GRID)
    check(tessel.control(GRID, "Label1")["text"] == FIRST_BOOK,
          f"the window opened on {tessel.control(GRID, 'Label1')['text']!r}")
    tessel.click(GRID, "Option2")
    click_when_enabled(tessel, GRID, "cmdAdd")
    tessel.wait_window(ENTRY, opened=True)

    # The text through the input method, switched on as a teacher does.
    tessel.click(ENTRY, "TxtZiCi")
    tessel.wait_focus("TxtZiCi")
    s.key("ctrl+space")
    s.wait_input_method(TESSEL_IM)
    s.type_text(code)

    def settled():
        state = tessel.state()
        box = tessel.find_control(tessel.find_window(state, ENTRY), "TxtZiCi")
        if box["text"] == word:
            return "committed"
        if state["preeditWidget"] == "TxtZiCi" and state["preedit"] == code:
            return "pending"
        return None
    if wait_until(f"the input method to take the code {code}", settled, 10) == "pending":
        s.key("space")
    wait_until(f"TxtZiCi to read {word}",
               lambda: tessel.control(ENTRY, "TxtZiCi")["text"] == word, 10)

    # Back in the code box with the input method still on: digits arrive as digits.
    tessel.click(ENTRY, "TxtSrm")
    tessel.wait_focus("TxtSrm")
    s.type_text(code)
    wait_until(f"TxtSrm to read {code}",
               lambda: tessel.control(ENTRY, "TxtSrm")["text"] == code, 10,
               lambda: f"it reads {tessel.control(ENTRY, 'TxtSrm')['text']!r}, "
                       f"composition {tessel.state()['preedit']!r}")

    tessel.click(ENTRY, "CmdOk")
    answer_message(s, tessel, "Ok", "添加成功，请点击 储存 以保存结果！")
    check(book_rows(data, "less4") == before, "the entry was stored before 储  存")
    tessel.click(GRID, "CmdUpdate")
    largest = max((n for n, _, _ in before), default=0)
    rows = wait_until("the new row in qxdb.dat",
                      lambda: (r := book_rows(data, "less4")) and len(r) > len(before) and r, 10)
    check(rows == before + [(largest + 1, code, word)],
          f"less4 ends with {rows[len(before):]}, expected {[(largest + 1, code, word)]}")
    tessel.click(GRID, "CmdExit")
    tessel.wait_window_gone(GRID)
    tessel.assert_running()


def case_codebook_batch(s):
    """码本批量管理 through the real file dialogs: a book exported in GBK with
    CR LF, then imported again in append mode, adds nothing and says so."""
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    before = book_rows(data, "Ci2jm")
    name = "Ci2jm.txt"
    path = os.path.join(s.home, name)

    open_file_menu_item(s, tessel, 0, BATCH)
    tessel.click(BATCH, "Option2")
    choose_list_row(s, tessel, BATCH, 6)  # 词二键简码, table Ci2jm
    click_when_enabled(tessel, BATCH, "Command2")
    save_in_file_dialog(s, tessel, name)
    answer_message(s, tessel, "Ok", "成功保存文件！")
    with open(path, "rb") as f:
        written = f.read()
    expected = "".join(f"{c:<6}{t}\r\n" for _, c, t in before).encode("gbk")
    check(written == expected,
          f"the export holds {written[:80]!r}..., expected {expected[:80]!r}...")
    s.log(f"exported {len(before)} entries of Ci2jm")

    tessel.click(BATCH, "Option1")
    click_when_enabled(tessel, BATCH, "Command1")
    open_in_file_dialog(s, tessel, name)
    click_when_enabled(tessel, BATCH, "Command3")
    question = answer_message(s, tessel, "No")
    check(question["title"] == "Tessel输入法2006教学系统", f"the question's caption is "
                                                      f"{question['title']!r}")
    answer_message(s, tessel, "Ok")
    shown = [w for w in tessel.state()["shown"] if w["class"] == "QMessageBox"]
    check(shown and shown[-1].get("text", "").startswith("成功地导入0条记录！"),
          f"the import said {shown[-1].get('text') if shown else None!r}")
    check(book_rows(data, "Ci2jm") == before, "the append import changed Ci2jm")
    tessel.click(BATCH, "Command4")
    tessel.wait_window_gone(BATCH)
    tessel.assert_running()


def case_buttons_and_stray_keys(s):
    """A drill button clicked while a code waits in the input method judges
    nothing and always acts; a Space after a code that committed itself, and
    the next code typed at once, land where they belong."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    open_phrase_drill(s, tessel)
    start_run(s, tessel)

    # "暂停" with a half-typed code, several times over: each click pauses or
    # resumes, and the code goes nowhere.
    tally_before = tessel.control(DRILL, "StatusBar1_2")["text"]
    # The button takes no focus, so a plain click of the mouse will do; each
    # click a few pixels off the last (xdotool's synchronous move waits for a
    # motion that never comes when the pointer is already there).
    x, y, w, h = tessel.control(DRILL, "Command3")["rect"]
    clicks = 0

    def click_pause():
        nonlocal clicks
        clicks += 1
        s.click_at((x + (4 if clicks % 2 else -4), y, w, h))
    for attempt, code in enumerate(("12", "3", "45", "6")):
        tessel.wait_focus("Text1_0")
        s.wait_input_method(TESSEL_IM)
        s.type_text(code)
        wait_until(f"the code {code} to wait in the input method",
                   lambda: tessel.state()["preedit"] == code, 10)
        s.log(f"code {code} pending, 暂停 clicked")
        click_pause()
        wait_until(f"the pause to take effect (try {attempt + 1})",
                   lambda: tessel.control(DRILL, "Command3")["text"] == "继续", 10,
                   lambda: f"the button reads {tessel.control(DRILL, 'Command3')['text']!r}")
        for i in (0, 1):
            text = tessel.control(DRILL, f"Text1_{i}")["text"]
            check(text == "", f"Text1_{i} holds {text!r} after the pause (try {attempt + 1})")
        check(tessel.control(DRILL, "StatusBar1_2")["text"] == tally_before,
              "something was judged when the pause was clicked")
        s.log("paused, nothing judged; 继续 clicked")
        click_pause()
        wait_until("the run to resume",
                   lambda: tessel.control(DRILL, "Command3")["text"] == "暂停", 10)
    s.log("paused and resumed four times with a code pending: nothing judged")

    # A six-digit code with a single candidate commits by itself; the Space
    # typed after it out of habit, and the next code typed straight on, go to
    # the next box, which takes the code whole.
    target, _ = slot(tessel, 0)
    wrong_code, wrong_word = table.wrong_code(len(target), target)
    tessel.wait_focus("Text1_0")
    s.wait_input_method(TESSEL_IM)
    s.type_text(wrong_code + " " + wrong_code + " ")
    wait_until("both boxes to be judged", lambda: tessel.state()["focus"] == "Text1_2", 10,
               lambda: f"the focus is on {tessel.state()['focus']}")
    for i in (0, 1):
        text = tessel.control(DRILL, f"Text1_{i}")["text"]
        check(text == wrong_word, f"Text1_{i} holds {text!r}, expected {wrong_word!r}")
    text = tessel.control(DRILL, "Text1_2")["text"]
    check(text == "", f"a stray key landed in Text1_2: {text!r}")
    total = len(target) + len(slot(tessel, 1)[0])
    status = tessel.control(DRILL, "StatusBar1_2")["text"]
    check(status == tally(0, total), f"the tally reads {status!r}, expected {tally(0, total)!r}")
    s.log(f"{wrong_code} + Space twice: {wrong_word} in two boxes, nothing in the third")
    tessel.assert_running()


ONE_CHAR_DRILL = "frmwubushou800"  # 字二键简码 in the large window set
ONE_CHAR_ITEM = "ImageTrain_3"


def case_tab_with_code_pending(s):
    """In a one-character drill, Tab and Shift+Tab pressed while a code waits
    in the input method do nothing: nothing is judged, the focus and the
    code stay, and the code then commits with Space as usual."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    open_exercise(s, tessel, "ImgTrain", ONE_CHAR_ITEM, ONE_CHAR_DRILL)
    tessel.click(ONE_CHAR_DRILL, "CmdStart")
    tessel.wait_focus("Text1_0")
    s.wait_input_method(TESSEL_IM)
    check_tab_with_code_pending(s, tessel, table)


def check_tab_with_code_pending(s, tessel, table, shift_tab=True):
    """In the running one-character drill, the first three boxes: Tab (and,
    with shift_tab, Shift+Tab) with a code pending judge nothing; Space then
    commits it."""
    correct = total = 0
    status_now = tessel.control(ONE_CHAR_DRILL, "StatusBar1_2")["text"]  # nothing judged yet
    for i in range(3):
        box = f"Text1_{i}"
        label = tessel.control(ONE_CHAR_DRILL, f"Label3_{i}")
        target, code = label["text"], label.get("toolTip", "")
        check(len(target) == 1 and len(code) >= 2, f"slot {i} holds {target!r} ({code!r})")
        tessel.wait_focus(box)

        def still_pending(pending, after):
            """Waits until the input method shows `pending` in the box, or the
            box has been judged; checks that nothing was judged."""
            def settled():
                state = tessel.state()
                if state["focus"] != box or tessel.control(ONE_CHAR_DRILL, box)["text"]:
                    return state
                if state["preeditWidget"] == box and state["preedit"] == pending:
                    return state
                return None
            state = wait_until(f"the code {pending} to wait in {box} after {after}", settled, 10,
                               lambda: f"composition {tessel.state()['preedit']!r}")
            text = tessel.control(ONE_CHAR_DRILL, box)["text"]
            check(state["focus"] == box and text == "",
                  f"{after} with a code pending judged {box} ({text!r}); the focus is on "
                  f"{state['focus']}")
            status = tessel.control(ONE_CHAR_DRILL, "StatusBar1_2")["text"]
            check(status == status_now, f"the tally reads {status!r} after {after}, "
                                         f"expected {status_now!r}")

        # The key typed after Tab shows that Tab has been dealt with (the X
        # server and fcitx5 take keys in order) before the box is read.
        s.type_text(code[:-1])
        still_pending(code[:-1], "typing")
        s.key("Tab")
        s.type_text(code[-1])
        still_pending(code, "Tab")
        if shift_tab:
            s.key("shift+Tab", "BackSpace")
            still_pending(code[:-1], "Shift+Tab")
            s.key("Tab", "shift+Tab", "Tab")
            s.type_text(code[-1])
            still_pending(code, "Tab, Shift+Tab, Tab")
        else:
            s.key("BackSpace", "Tab", "Tab")
            s.type_text(code[-1])
            still_pending(code, "Tab, Tab")

        s.key("space")
        wait_until(f"{box} to be judged", lambda: tessel.state()["focus"] != box, 10)
        word = table.first_candidate(code)
        total += 1
        correct += word == target
        judged = tessel.control(ONE_CHAR_DRILL, box)
        check(judged["text"] == word, f"Space left {judged['text']!r} in {box}, expected {word}")
        check(judged.get("props", {}).get("wrong", False) == (word != target),
              f"{box} ({word} for {target}) was judged the wrong way")
        status_now = tessel.control(ONE_CHAR_DRILL, "StatusBar1_2")["text"]
        check(status_now == tally(correct, total), f"the tally reads {status_now!r}, expected "
                                                   f"{tally(correct, total)!r}")
        s.log(f"{box}: Tab{' and Shift+Tab' if shift_tab else ''} with {code[:-1]} and {code} "
              f"pending judged nothing; Space gave {word}")
    tessel.assert_running()


KEYPAD = "frmkeypad11000"   # 小键盘练习 in the large window set
STROKE = "Frmbixing800"     # 笔形训练 in the large window set


def case_keypad_practice(s):
    """The keypad practice typed on the keypad: each key lights up while it is
    held, "/" and "*" end the groups and never stay in the box, the score shows
    on the screen and nothing is stored."""
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    rows_before = result_rows(data)
    open_exercise(s, tessel, "ImgPad", "Image1_0", KEYPAD)

    # Two groups, typed over the selected "10".
    tessel.click(KEYPAD, "Text1")
    tessel.wait_focus("Text1")
    s.key("ctrl+a")
    s.type_text("2")
    wait_until("2 groups", lambda: tessel.control(KEYPAD, "Text1")["text"] == "2", 10)
    tessel.click(KEYPAD, "cmdstart")
    tessel.wait_focus("Text2")

    def group():
        digits = [tessel.control(KEYPAD, f"Image2_{p}").get("props", {}).get("digit", -1)
                  for p in range(6)]
        check(all(0 <= d <= 9 for d in digits), f"the digit pictures show {digits}")
        return "".join(str(d) for d in digits)

    def lit(key):
        return tessel.control(KEYPAD, f"Image1_{key}").get("props", {}).get("pressed", False)

    def box_reads(text):
        wait_until(f"the answer box to read {text!r}",
                   lambda: tessel.control(KEYPAD, "Text2")["text"] == text, 10)

    def hold(key, picture, then_box):
        """Holds a keypad key: its picture lights up, and goes out on release."""
        s.key_down(str(KEYPAD_KEYCODES[key]))
        try:
            wait_until(f"the keypad key {key} to light up", lambda: lit(picture), 10)
        finally:
            s.key_up(str(KEYPAD_KEYCODES[key]))
        wait_until(f"the keypad key {key} to go out", lambda: not lit(picture), 10)
        box_reads(then_box)

    status = tessel.control(KEYPAD, "StatusBar1_2")["text"]
    check(status == "第 1 个共 2 个", f"the status bar reads {status!r}")
    first = group()
    s.type_keypad(first[:5])
    box_reads(first[:5])
    hold(first[5], int(first[5]), first)
    # "/" ends the first group: the next one shows, the box is empty again.
    hold("/", 11, "")
    wait_until("the second group", lambda: tessel.control(KEYPAD, "StatusBar1_2")["text"] ==
               "第 2 个共 2 个", 10)
    second = group()
    s.type_keypad(second + "*")
    wait_until("the score", lambda: tessel.control(KEYPAD, "Label3")["visible"], 10)
    score = [tessel.control(KEYPAD, name)["text"] for name in ("Label3", "Label4", "Label5")]
    s.log(f"groups {first} {second}: score {score}")
    check(score[0] == "100%", f"the accuracy reads {score[0]!r}, expected 100%")
    check(score[1].endswith("键/分") and score[2].endswith("分"), f"the score reads {score}")
    check(not tessel.control(KEYPAD, "Text2")["visible"], "the answer box is still shown")
    check(tessel.control(KEYPAD, "Text1")["visible"], "the groups box did not come back")
    check(result_rows(data) == rows_before, "the keypad practice stored a result")

    tessel.click(KEYPAD, "Cmdend")
    tessel.wait_window_gone(KEYPAD)
    tessel.wait_window(MAIN_WINDOW)
    tessel.assert_running()


def case_stroke_drill(s):
    """The stroke-shape drill typed on the keypad with NumLock off, without the
    input method: a right code, Space giving up, the result stored."""
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    rows_before = result_rows(data)
    open_exercise(s, tessel, "ImgTrain", "ImageTrain_0", STROKE)
    s.set_numlock(False)
    tessel.click(STROKE, "CmdStart")
    tessel.wait_focus("Text1_0")
    s.wait_input_method(US_LAYOUT)

    def judged(i):
        wait_until(f"Text1_{i} to be judged",
                   lambda: not tessel.control(STROKE, f"Text1_{i}")["enabled"], 10)
        box = tessel.control(STROKE, f"Text1_{i}")
        return box["text"], box.get("props", {}).get("wrong", False)

    code = tessel.control(STROKE, "Image1_0")["toolTip"]
    s.type_keypad(code)
    text, wrong = judged(0)
    check(text == code and not wrong, f"Text1_0 holds {text!r} (wrong: {wrong}), typed {code}")
    s.log(f"code {code} on the keypad with NumLock off: judged right")

    tessel.wait_focus("Text1_1")
    code = tessel.control(STROKE, "Image1_1")["toolTip"]
    s.key("space")
    text, wrong = judged(1)
    check(text == code and wrong, f"Space left Text1_1 with {text!r} (wrong: {wrong})")
    accuracy = tessel.control(STROKE, "Label2")["text"]
    check(accuracy == "50%", f"the accuracy reads {accuracy!r}")
    s.wait_input_method(US_LAYOUT)

    wait_until("the clock to tick",
               lambda: tessel.control(STROKE, "StatusBar1_4")["text"] not in ("", "10:00"), 10)
    tessel.click(STROKE, "Command1")
    tessel.wait_window("FrmResult", timeout=15, opened=True)
    rows = wait_until("one new row in resultDB.dat",
                      lambda: (r := result_rows(data)) and len(r) > len(rows_before) and r, 10)
    check(rows[-1][0] == "笔形训练" and rows[-1][1] == "50%",
          f"the new row is {rows[-1]}, expected 笔形训练 with 50%")
    tessel.click("FrmResult", "Command1")
    tessel.wait_window_gone("FrmResult")
    tessel.click(STROKE, "Command4")
    tessel.wait_window_gone(STROKE)
    tessel.wait_window(MAIN_WINDOW)
    tessel.assert_running()


def progress_rows(data_folder):
    """The per-item record: (exercise, target, code, correct) oldest first."""
    path = os.path.join(data_folder, "progress.db")
    if not os.path.exists(path):
        return []
    with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
        return db.execute("SELECT exercise, target, code, correct FROM itemRecord "
                          "ORDER BY id").fetchall()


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


# --- the article test ----------------------------------------------------------

def gbk_code(c):
    """A character's GBK code as a signed 16-bit number."""
    code = int.from_bytes(c.encode("gbk"), "big")
    return code - 0x10000 if code >= 0x8000 else code


def judged_right(typed, wanted):
    return typed == wanted or abs(gbk_code(typed) - gbk_code(wanted)) == 288


def grid(tessel):
    """The article's characters as the grid shows them, by position."""
    window = tessel.window(ARTICLE)
    return {int(c["name"][len("Label1_"):]): c for c in window["controls"]
            if c["name"].startswith("Label1_") and c["name"] != "Label1_0" and c["visible"]}


def marker_at(tessel):
    """The position of the character the marker stands under: the lowest
    character of its column whose top is above the marker's."""
    window = tessel.window(ARTICLE)
    mx, my = tessel.find_control(window, "Image1")["rect"][:2]
    above = [(cell["rect"][1], i) for i, cell in grid(tessel).items()
             if cell["rect"][0] == mx and cell["rect"][1] < my]
    return max(above)[1] if above else None


def type_article_code(s, tessel, code, moves_to):
    """Types a code into Text1; presses Space when it waits for a choice.
    Done when the marker has moved on to `moves_to`."""
    s.type_text(code)

    def settled():
        if marker_at(tessel) == moves_to:
            return "committed"
        state = tessel.state()
        if state["preeditWidget"] == "Text1" and state["preedit"] == code:
            return "pending"
        return None
    if wait_until(f"the input method to take the code {code}", settled, 10) == "pending":
        s.key("space")
    wait_until(f"the marker to move to {moves_to}", lambda: marker_at(tessel) == moves_to, 10)


def case_article_test(s):
    """An article test typed through fcitx5: the marker moved with the arrow
    keys, a character typed by its code, a wrong word, Backspace, the end, the
    result window and the stored row, the US layout afterwards."""
    table = Table(s.build_dir)
    s.start(numlock=True)
    tessel = open_main_window(s)
    data = s.tessel_data_folder()
    rows_before = result_rows(data)

    tessel.click(MAIN_WINDOW, "ImgTest_0")
    wait_until("the test items to show",
               lambda: tessel.control(MAIN_WINDOW, ARTICLE_ITEM)["visible"], 10)
    tessel.click(MAIN_WINDOW, ARTICLE_ITEM)
    tessel.wait_window(ARTICLE, timeout=20, opened=True)
    s.log(f"{ARTICLE} open")
    tessel.click(ARTICLE, "CmdStart")
    tessel.wait_focus("Text1")
    s.wait_input_method(TESSEL_IM)
    cells = wait_until("the grid to show", lambda: grid(tessel), 10)
    chars = {i: cell["text"] for i, cell in cells.items()}
    check(marker_at(tessel) == 1, "the marker does not start under the first character")

    # A character near the start that the table gives first for some code.
    codes = {}
    for code, words in table.candidates.items():
        if len(words[0]) == 1:
            codes.setdefault(words[0], code)
    target = next((i for i in range(2, 40) if chars.get(i) in codes), None)
    check(target, f"no character among the first 40 has a code: {''.join(chars.values())[:40]}")

    # The arrow keys move the marker without judging.
    s.key(*["Right"] * (target - 1))
    wait_until(f"the marker to move to {target}", lambda: marker_at(tessel) == target, 10)
    s.key("Left")
    wait_until("the marker to move back", lambda: marker_at(tessel) == target - 1, 10)
    s.key("Right")
    wait_until("the marker to move on", lambda: marker_at(tessel) == target, 10)

    type_article_code(s, tessel, codes[chars[target]], target + 1)
    s.log(f"code {codes[chars[target]]} for {chars[target]} at {target}")

    # A two-character word judges two characters at once; Backspace takes the
    # second back.
    wrong_code, word = table.wrong_code(2, chars[target + 1] + chars[target + 2])
    type_article_code(s, tessel, wrong_code, target + 3)
    s.key("BackSpace")
    wait_until("Backspace to move the marker back",
               lambda: marker_at(tessel) == target + 2, 10)
    typed, correct = 2, 1 + judged_right(word[0], chars[target + 1])
    s.log(f"word {word} ({wrong_code}) over {chars[target + 1]}{chars[target + 2]}, "
          f"then Backspace")

    tessel.click(ARTICLE, "CmdCheck")
    tessel.wait_window("FrmResult", timeout=15, opened=True)
    summary = tessel.control("FrmResult", "Label4")["text"]
    check(re.fullmatch(rf"用时\d+\.\d分 打字{typed}个 其中正确{correct}个", summary),
          f"the result window says {summary!r}, expected {typed} typed, {correct} right")
    check_result(tessel, data, rows_before, ARTICLE_EXERCISE, f"{correct * 100 // typed}%",
                 ARTICLE)
    # The learner's record keeps every judged character, the one Backspace
    # took back too.
    expected = [(chars[target], 1)] + [
        (chars[target + i], int(judged_right(word[i - 1], chars[target + i]))) for i in (1, 2)]
    recorded = [(target_text, correct_flag) for exercise, target_text, _, correct_flag
                in progress_rows(data) if exercise == ARTICLE_EXERCISE]
    check(recorded == expected, f"progress.db holds {recorded}, expected {expected}")

    # After the end: the time box back, the grid gone, the US layout on.
    wait_until("the time box to come back",
               lambda: tessel.control(ARTICLE, "TxtTime")["visible"], 10)
    check(not grid(tessel), "the grid is still shown after the end")
    check(tessel.control(ARTICLE, "StatusBar1_2")["text"] == "00:00", "the clock was not reset")
    s.wait_input_method(US_LAYOUT)

    # Not running: 退出 closes without a question.
    tessel.click(ARTICLE, "CmdExit")
    tessel.wait_window_gone(ARTICLE)
    tessel.wait_window(MAIN_WINDOW)
    check(len(result_rows(data)) == len(rows_before) + 1, "resultDB.dat changed again")
    tessel.assert_running()


CASES = {
    "environment": case_environment,
    "startup": case_startup,
    "phrase_drill": case_phrase_drill,
    "keypad_drill": case_keypad_drill,
    "keypad_box": case_keypad_box,
    "quick_start": case_quick_start,
    "close_half_typed": case_close_half_typed,
    "buttons_and_stray_keys": case_buttons_and_stray_keys,
    "tab_with_code_pending": case_tab_with_code_pending,
    "keypad_practice": case_keypad_practice,
    "stroke_drill": case_stroke_drill,
    "progress": case_progress,
    "keypad_game": case_keypad_game,
    "codebook_editor": case_codebook_editor,
    "codebook_batch": case_codebook_batch,
    "article_test": case_article_test,
}


if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
