"""What the program says, as the page tests expect to see and hear it: the files the web build wrote with
the program's own code (tests/web/write_texts.cpp), and the page's own notice."""
import json
import os
import re


def _written(build):
    with open(os.path.join(build, "tests", "web", "texts.json"), encoding="utf-8") as f:
        return json.load(f)


def answers(build):
    """The 25 answers as the program's table holds them, the home page's with the build's address."""
    return _written(build)["answers"]


def shake_moves(build):
    """How many moves a consultation's shake makes, as Main's shake plan has it."""
    return _written(build)["shake_moves"]


def help_window(build):
    """Help's caption, its frame's caption and its text, as a dict with those keys."""
    return _written(build)["help"]


def farewell(build):
    """The farewell's text, with the build's addresses."""
    return _written(build)["farewell"]


def ended_notice(build):
    """What the served page says once the program has ended (the notice in the build's page/index.html)."""
    with open(os.path.join(build, "page", "index.html"), encoding="utf-8") as f:
        return re.search(r'<p id="ended"[^>]*>(.*?)</p>', f.read(), re.S).group(1).strip()
