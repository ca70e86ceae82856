"""What the program says, as the page tests expect to see and hear it: the 25 answers and Help's text."""
import os
import re

HELP_TEXT = ("Welcome to the Quorb by ZORVIX! To use this magical tool, simply ask a question out loud then "
             "click anywhere on the enchanted Quorb. It will reveal your destiny!!!")


def answers(source, homepage):
    """The 25 answers as the program fills its table: oracle/oracle.h's texts under the repository at
    source, the home page's entry ending with the address."""
    with open(os.path.join(source, "oracle", "oracle.h")) as f:
        header = f.read()
    table = header[header.index("kAnswerTexts"):]
    table = table[:table.index("});")]
    found = [re.sub(r'\\(.)', r'\1', t) for t in re.findall(r'"((?:[^"\\]|\\.)*)"', table)]
    entry = int(re.search(r"kHomepageEntry = (\d+);", header).group(1))
    found[entry - 1] += homepage
    return found


def shake_moves(source):
    """How many moves a consultation's shake makes, as Main's shake plan (main_window/main_form.h) has it."""
    with open(os.path.join(source, "main_window", "main_form.h")) as f:
        header = f.read()
    return 2 * int(re.search(r"movesPerDirection = (\d+)", header).group(1))
