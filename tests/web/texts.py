"""What the program says, as the page tests expect to see and hear it: the 25 answers and Help's text."""
import json
import os

HELP_TEXT = ("Welcome to the Quorb by ZORVIX! To use this magical tool, simply ask a question out loud then "
             "click anywhere on the enchanted Quorb. It will reveal your destiny!!!")


def answers(build):
    """The 25 answers as the program's table holds them, the home page's with the build's address: the
    file the web build in the folder build wrote with the program's own code (tests/web/write_texts.cpp)."""
    with open(os.path.join(build, "tests", "web", "texts.json"), encoding="utf-8") as f:
        return json.load(f)["answers"]


def shake_moves(build):
    """How many moves a consultation's shake makes, as Main's shake plan has it: from the same file."""
    with open(os.path.join(build, "tests", "web", "texts.json"), encoding="utf-8") as f:
        return json.load(f)["shake_moves"]
