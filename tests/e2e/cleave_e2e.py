#!/usr/bin/env python3
"""End-to-end tests of cleave through a real X server, fcitx5 and the Tessel table.

Usage: cleave_e2e.py --build-dir BUILD CASE
Each case runs in its own Session (see harness.py); the CTest fixture
e2e_environment of tessel_e2e.py has checked the environment first.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (run_cases, Failure, Table, TESSEL_IM, US_LAYOUT,  # noqa: E402
                     answer_message, check, file_dialog, message_box, save_in_file_dialog,
                     screenshot, wait_until)

MAIN_WINDOW = "frmMain"
TEST_WINDOW = "frmFcTest"
# Filler after the two words the case types: the text must be long enough to open.
FILLER = "，我们今天在课堂上一起练习分词输入，认真完成每一个词组。"
TEXT_FILE = "lianxi.txt"


# The word typed right: 该 is one of the characters whose four-corner code is
# worked out by the project, as Unihan gives it none.
RIGHT_WORD = "应该"


def first_code(table, word):
    """The code that brings up `word` as its first candidate."""
    code = next((code for code, words in table.candidates.items() if words[0] == word), None)
    if code is None:
        raise Failure(f"no code of the table brings up {word} first")
    return code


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

def write_test_text(s, table):
    """Writes the text of a typing test into the session's folder: a word that
    its code brings up, a second word, the filler. Returns (code, word) of the
    first word, (code, word) of a wrong answer for the second, the second
    word and the file's path."""
    right_word = RIGHT_WORD
    right_code = first_code(table, right_word)
    wrong_code, wrong_word = table.wrong_code(2, right_word)
    # The second word of the text differs from the wrong one in both characters.
    second = next(w for ws in table.candidates.values() for w in ws
                  if len(w) == 2 and all("\u4e00" <= c <= "\u9fff" for c in w)
                  and w[0] != wrong_word[0] and w[1] != wrong_word[1])
    path = os.path.join(s.work, TEXT_FILE)
    with open(path, "w", encoding="utf-8") as f:
        f.write(right_word + second + FILLER + "\n")
    return (right_code, right_word), (wrong_code, wrong_word), second, path


def take_typing_test(s):
    """分词测试: a text opened through the file dialog, typed by codes through
    fcitx5 (one word right, one wrong), F2's hint, the end and the result.
    Returns the program and the text, with the result dialog up."""
    table = Table(s.build_dir)
    (right_code, right_word), (wrong_code, wrong_word), second, path = \
        write_test_text(s, table)
    text = right_word + second + FILLER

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
    check(hint.startswith("'" + right_word[0]) and "的编码为:" in hint,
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
    return cleave, text


def close_result(cleave, text):
    """The result dialog's OK button: back to the test window, ready for the next test."""
    cleave.click("DlgResult", "cmdOK")
    cleave.wait_window_gone("DlgResult")
    window = cleave.wait_window(TEST_WINDOW)
    start = cleave.find_control(window, "CmdStartTest")
    check(start["enabled"], "开始测试 is not enabled again after the result")
    check(cleave.find_control(window, "mainText")["text"] == text, "the display text changed")


def case_typing_test(s):
    """分词测试 from the opened text to the result, then back to the main window."""
    cleave, text = take_typing_test(s)
    close_result(cleave, text)
    cleave.click(TEST_WINDOW, "CmdQuit")
    cleave.wait_window_gone(TEST_WINDOW)
    cleave.wait_window(MAIN_WINDOW)
    cleave.assert_running()


# --- statistics, the report and custom words ------------------------------------

# A word of the text the segmentation splits in two ("认真 完成"), as the
# learner adds it to the custom words.
CUSTOM_WORD = "认真完成"
CUSTOM_PARTS = ("认真", "完成")
CUSTOM_CODE = "7788"
MAY_TAKE_LONG = "可能需要较长时间"
KEY_SCENARIOS = ("单字标准码", "单字简码", "词组标准码", "词组简码")
WHOLE_TEXT_KEYS = "关于全部文本的键数信息："
TYPED_TEXT_KEYS = "以下是关于用户所输入的文本的键数信息："
STARS = "*" * 38


def choose_menu_entry(s, cleave, button, menu, entry):
    """Clicks a button of the test window that pops up a menu, then the
    menu's entry (by its object name) with the mouse."""
    cleave.click(TEST_WINDOW, button)
    state = wait_until(f"the menu {menu} to pop up",
                       lambda: (st := cleave.state())["popup"] == menu and st, 10)
    item = next((e for e in state["popupEntries"] if e["name"] == entry), None)
    check(item and item["enabled"], f"{menu} has no enabled entry {entry}: "
          f"{[(e['name'], e['enabled']) for e in state['popupEntries']]}")
    s.click_at(item["rect"])
    wait_until(f"the menu {menu} to close", lambda: cleave.state()["popup"] != menu, 10)


def codes_for(table, word):
    """Codes that type `word` piece by piece, each piece the first candidate
    of its code, the longest piece first."""
    first = {}
    for code, words in table.candidates.items():
        first.setdefault(words[0], code)
    codes = []
    while word:
        piece = next((word[:n] for n in range(len(word), 0, -1) if word[:n] in first), None)
        if piece is None:
            raise Failure(f"no code brings up {word[0]} first")
        codes.append(first[piece])
        word = word[len(piece):]
    return codes


def type_into(s, cleave, window, box, codes, expected):
    """Types codes through the input method into a box of a dialog, pressing
    Space after a code that waits for a choice; the box then reads expected."""
    for code in codes:
        before = cleave.control(window, box)["text"]
        s.type_text(code)

        def settled():
            state = cleave.state()
            if cleave.find_control(cleave.find_window(state, window), box)["text"] != before:
                return "committed"
            if state["preeditWidget"] == box and state["preedit"] == code:
                return "pending"
            return None
        if wait_until(f"the input method to take the code {code}", settled, 10) == "pending":
            s.key("space")
            wait_until(f"the word of {code} in {box}",
                       lambda: cleave.control(window, box)["text"] != before, 10)
    wait_until(f"{window}.{box} to read {expected}",
               lambda: cleave.control(window, box)["text"] == expected, 10,
               lambda: f"it reads {cleave.control(window, box)['text']!r}")


def report_section(lines, header):
    """The lines between the two star lines that follow a header of the report."""
    check(header in lines, f"the report has no line {header}")
    start = lines.index(header) + 1
    check(lines[start] == STARS, f"no star line under {header}")
    end = lines.index(STARS, start + 1)
    return lines[start + 1:end]


def key_values(cleave, window):
    """The 24 values of a key-count dialog; each caption begins with a blank."""
    values = [cleave.control(window, f"lblkeys_{i}")["text"] for i in range(24)]
    check(all(re.fullmatch(r" \d+", v) for v in values),
          f"{window} shows values that are not a blank and a number: {values}")
    return sorted(int(v) for v in values)


def report_key_values(lines, header):
    """The 24 values of a key section of the report, and its four totals."""
    section = [line for line in report_section(lines, header) if line]
    check(len(section) == 24, f"the section {header} has {len(section)} lines, expected 24")
    values = {}
    for line in section:
        label, _, value = line.partition("：")
        check(value.isdigit() and label not in values, f"the key line {line!r} is not a new "
              "label and a number")
        values[label] = int(value)
    totals = [values[f"{name}输入时的总键数"] for name in KEY_SCENARIOS]
    return sorted(values.values()), totals


def open_key_dialog(s, cleave, button, window):
    """Opens a key-count dialog from 详细信息 and checks its values and chart."""
    cleave.click("DlgMoreInfo", button)
    dialog = cleave.wait_window(window, timeout=15)
    chart = cleave.find_control(dialog, "KeyChart")
    check(chart and chart["visible"], f"{window} shows no key chart")
    values = key_values(cleave, window)
    screenshot(s, window)
    cleave.click(window, "OKButton")
    cleave.wait_window_gone(window)
    return values


def read_gbk_lines(path):
    """The lines of a file written in GBK with CR LF line ends."""
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n"), f"{path} does not end with CR LF")
    check(data.count(b"\n") == data.count(b"\r\n") == data.count(b"\r"),
          f"{path} has line ends other than CR LF")
    return data.decode("gbk").split("\r\n")[:-1]


def case_statistics(s):
    """After a test: 更多信息 (the question answered, the word tabs), both key
    dialogs with their charts, the statistics report saved through the file
    dialog, a custom word typed through the input method, and the next
    segmentation taking it as one word."""
    cleave, text = take_typing_test(s)
    screenshot(s, "DlgResult")

    cleave.click("DlgResult", "cmdMorInfo")
    question = wait_until("the question before the statistics",
                          lambda: message_box(cleave, MAY_TAKE_LONG), 10)
    check(any(b["standard"] == "No" for b in question["buttons"]),
          "the question before the statistics offers no 否")
    screenshot(s, "question")
    answer_message(s, cleave, "Yes", MAY_TAKE_LONG)
    more = cleave.wait_window("DlgMoreInfo", timeout=20)
    figures = {c["name"]: c["text"] for c in more["controls"]
               if c["name"].startswith(("lblTotalWord", "lblWordLen_", "lblUserKeys",
                                        "lblAvrKeys"))}
    s.log(f"详细信息: {figures}")
    # Four characters typed; how they fall into units depends on the pauses
    # between the keys, but every character belongs to one unit.
    units = [int(figures[f"lblWordLen_{i}"]) for i in range(5)]
    check(figures["lblTotalWord"] == "4" and sum((i + 1) * n for i, n in enumerate(units)) == 4,
          f"the learner's figures read {figures}, expected 4 characters in units")
    check(int(figures["lblUserKeys"]) > 0, f"no keystrokes counted: {figures}")

    tabs = cleave.find_control(more, "tspWords")["tabs"]
    check([t["text"] for t in tabs] == ["单  字", "二字词", "三字词", "四字词", "多字词"],
          f"the word tabs read {[t['text'] for t in tabs]}")
    words = {}
    for i, tab in enumerate(tabs):
        s.click_at(tab["rect"])

        def shown(i=i):
            window = cleave.window("DlgMoreInfo")
            grid = cleave.find_control(window, f"fgwords_{i}")
            return cleave.find_control(window, "tspWords")["current"] == i and \
                grid["visible"] and grid
        grid = wait_until(f"the word tab {tab['text']}", shown, 10)
        check(grid["rows"] == len(grid["cells"]), f"fgwords_{i}: more rows than reported")
        for cells in grid["cells"]:
            check(len(cells[0]) == i + 1 or (i == 4 and len(cells[0]) > 5),
                  f"fgwords_{i} lists {cells[0]!r}")
            words[cells[0]] = cells
        screenshot(s, f"DlgMoreInfo-{i}")
    for part in CUSTOM_PARTS:
        check(part in words and words[part][1] == "1", f"the word list has no {part} once: "
              f"{words.get(part)}")
    check(CUSTOM_WORD not in words, f"{CUSTOM_WORD} is a word before it was added")

    whole = open_key_dialog(s, cleave, "cmdKeys", "DlgKeys")
    typed = open_key_dialog(s, cleave, "cmdUserKeys", "DlgUserKeys")
    cleave.click("DlgMoreInfo", "cmdOK")
    cleave.wait_window_gone("DlgMoreInfo")
    close_result(cleave, text)

    # 统计 → 保存结果: the report in GBK with CR LF, with both key sections.
    choose_menu_entry(s, cleave, "CmdCalc", "mnuCalc", "mnuStaSave")
    wait_until("the save dialog", lambda: file_dialog(cleave), 10)
    screenshot(s, "save-report")
    save_in_file_dialog(s, cleave, "tongji")
    report = os.path.join(s.work, "tongji.txt")
    wait_until("the report to be written", lambda: os.path.exists(report), 10)
    lines = read_gbk_lines(report)
    unit_lines = [f"用户输入的{name}个数：{n}"
                  for name, n in zip(("单字", "二字词", "三字词", "四字词", "多字词"), units)]
    for line in [f"文本中的总字数：{len(text)}", "正确率：50.00%", "用户输入的总字数：4",
                 f"用户输入时的总击键数：{figures['lblUserKeys']}", *unit_lines]:
        check(line in lines, f"the report has no line {line}")
    listed = [line.split()[0] for line in report_section(lines, "文本中包含的文字信息：")[1:]]
    check(all(part in listed for part in CUSTOM_PARTS) and CUSTOM_WORD not in listed,
          f"the report's word list is {listed}")
    values, totals = report_key_values(lines, WHOLE_TEXT_KEYS)
    check(values == whole, f"the report's whole-text keys {values} differ from 全文键数 {whole}")
    check(totals[3] < totals[0], f"phrases with short codes save no keys: {totals}")
    values, _ = report_key_values(lines, TYPED_TEXT_KEYS)
    check(values == typed, f"the report's typed-text keys {values} differ from 用户输入 {typed}")
    s.log(f"report: {len(lines)} lines, whole-text totals {totals}")

    # 文件 → 添加自定义词…: the word through the input method (Ctrl+Space
    # switches it on), then a code of the learner's own in place of the
    # proposed one, letters refused.
    choose_menu_entry(s, cleave, "cmdFile", "mnuFile", "mnuAddWord")
    cleave.wait_window("DlgAddWord", opened=True)
    cleave.click("DlgAddWord", "txtWord")
    cleave.wait_focus("txtWord")
    s.key("ctrl+space")
    s.wait_input_method(TESSEL_IM)
    type_into(s, cleave, "DlgAddWord", "txtWord", codes_for(Table(s.build_dir), CUSTOM_WORD),
              CUSTOM_WORD)
    proposed = cleave.control("DlgAddWord", "txtCode")["text"]
    s.log(f"custom word {CUSTOM_WORD} typed, code proposed: {proposed!r}")
    check(re.fullmatch(r"\d{1,6}", proposed), f"the proposed code reads {proposed!r}")
    # The input method stays on: the code box takes the digits as they are.
    cleave.click("DlgAddWord", "txtCode")
    cleave.wait_focus("txtCode")
    s.key("ctrl+a", "BackSpace")
    s.type_text("x" + CUSTOM_CODE + "y")
    wait_until(f"the code box to read {CUSTOM_CODE}",
               lambda: cleave.control("DlgAddWord", "txtCode")["text"] == CUSTOM_CODE, 10,
               lambda: f"it reads {cleave.control('DlgAddWord', 'txtCode')['text']!r}")
    screenshot(s, "DlgAddWord")
    cleave.click("DlgAddWord", "cmdAddWord")
    wait_until("the custom word's message",
               lambda: message_box(cleave, f"自定义词：{CUSTOM_WORD}  成功加入自定义词库！"), 10,
               lambda: f"windows: {[w.get('text', w['name']) for w in cleave.state()['windows']]}")
    screenshot(s, "word-added")
    answer_message(s, cleave, "Ok", CUSTOM_WORD)
    check(cleave.control("DlgAddWord", "txtWord")["text"] == "", "the word box was not emptied")
    cleave.click("DlgAddWord", "cmdExit")
    cleave.wait_window_gone("DlgAddWord")

    # The same text opened again: its segmentation takes the word whole.
    open_text(s, cleave, os.path.join(s.work, TEXT_FILE))
    choose_menu_entry(s, cleave, "cmdFile", "mnuFile", "mnuSaveTestFile")
    save_in_file_dialog(s, cleave, "fenci")
    words_file = os.path.join(s.work, "fenci.fcr")
    wait_until("the word list to be written", lambda: os.path.exists(words_file), 10)
    listed = [line.strip('"') for line in read_gbk_lines(words_file)]
    check(CUSTOM_WORD in listed and not any(part in listed for part in CUSTOM_PARTS),
          f"the next segmentation lists {listed}")
    s.log(f"next segmentation: {' '.join(listed)}")

    # 文件 → 自定义词列表…: the words of the text without a code, to look at.
    choose_menu_entry(s, cleave, "cmdFile", "mnuFile", "mnuZdyWordList")
    listing = cleave.wait_window("dlgZdyWordList", opened=True)
    grid = cleave.find_control(listing, "gridWordList")
    s.log(f"自定义词列表: {grid['cells']}")
    check(cleave.find_control(listing, "lblEmpty")["visible"] == (grid["rows"] == 0),
          "the custom-word list does not say whether it is empty")
    screenshot(s, "dlgZdyWordList")
    s.key("Escape")
    cleave.wait_window_gone("dlgZdyWordList")

    cleave.click(TEST_WINDOW, "CmdQuit")
    cleave.wait_window_gone(TEST_WINDOW)
    cleave.wait_window(MAIN_WINDOW)
    cleave.assert_running()


CASES = {
    "typing_test": case_typing_test,
    "statistics": case_statistics,
}


if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
